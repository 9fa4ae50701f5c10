#pragma once

#include "ui/CommandTarget.h"

#include <QtGlobal>

class Document;

// The document's stop on the command route: hands the library commands to
// the document, which answers whether it handles each one and runs it.
class DocumentCommands final : public CommandTarget
{
    Q_DISABLE_COPY_MOVE(DocumentCommands)

public:
    explicit DocumentCommands(Document& document);
    ~DocumentCommands() override = default;

    bool hasCommandHandler(int command) const override;
    bool isCommandEnabled(int command) const override;
    void onCommand(int command) override;

private:
    Document& m_document;
};
