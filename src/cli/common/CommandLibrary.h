#pragma once

#include "base/SingleInstance.h"
#include "cli/common/ConsolePrompt.h"
#include "library/Document.h"
#include "library/PronunciationRules.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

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
    Document& document() { return *m_document; }
    ConsolePrompt& prompt() { return m_prompt; }

    // The book a command names by its index or title as "list" prints them;
    // -1, after saying there is no such book, when none.
    int findBook(const QString& text);
    // The book's and the global pronunciation rules; nothing, after saying
    // why, when they cannot be read.
    std::optional<PronunciationRules> rulesFor(const Book& book);

private:
    QTextStream& m_err;
    SingleInstance m_lock;
    ConsolePrompt m_prompt;
    std::unique_ptr<Document> m_document;
};
