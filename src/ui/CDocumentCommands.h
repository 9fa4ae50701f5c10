#pragma once

#include "ui/ICommandTarget.h"

#include <QtGlobal>

class CVelmoro_KELDoc;

// The document's stop on the command route: hands the library commands to
// the document, which answers whether it handles each one and runs it.
class CDocumentCommands final : public ICommandTarget
{
    Q_DISABLE_COPY_MOVE(CDocumentCommands)

public:
    explicit CDocumentCommands(CVelmoro_KELDoc& document);
    ~CDocumentCommands() override = default;

    bool hasCommandHandler(int command) const override;
    bool isCommandEnabled(int command) const override;
    void onCommand(int command) override;

private:
    CVelmoro_KELDoc& m_document;
};
