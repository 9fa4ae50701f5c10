#pragma once

#include "app/CSingleInstance.h"
#include "library/CConsolePrompt.h"
#include "library/CVelmoro_KELDoc.h"

#include <QCoreApplication>

#include <memory>

class QTextStream;

// The library as a command that changes it opens it: the single-instance lock
// first, so that the desktop program and other commands never write it at the
// same time, then the data file read. Holds both for the command's life.
class CommandLibrary final
{
    Q_DECLARE_TR_FUNCTIONS(CommandLibrary)
    Q_DISABLE_COPY_MOVE(CommandLibrary)

public:
    CommandLibrary(const DocumentPaths& paths, QTextStream& err);

    // False when the lock was refused or the data file could not be read; the
    // reason has been printed.
    bool isOpen() const { return m_document != nullptr; }
    CVelmoro_KELDoc& document() { return *m_document; }
    CConsolePrompt& prompt() { return m_prompt; }

private:
    CSingleInstance m_lock;
    CConsolePrompt m_prompt;
    std::unique_ptr<CVelmoro_KELDoc> m_document;
};
