#pragma once

#include "base/Prompt.h"

#include <QtGlobal>

class QTextStream;

// The prompt of the command-line tool: messages go to the error stream; a
// question, a chooser or a dialog is answered as if cancelled, since a
// command's arguments say beforehand what it is to do.
class ConsolePrompt final : public Prompt
{
    Q_DISABLE_COPY_MOVE(ConsolePrompt)

public:
    explicit ConsolePrompt(QTextStream& err)
        : m_err(err)
    {
    }
    ~ConsolePrompt() override = default;

    void message(const QString& text, const QString& caption, PromptIcon icon) override;
    bool question(const QString& text, const QString& caption, PromptIcon icon) override;
    SaveChoice askSaveChanges(const QString& text, const QString& caption) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    void chooseFolder(const QString& title, const QString& initialFolder, QObject* context,
        std::function<void(const QString&)> chosen) override;
    bool openWithDesktop(const QString& pathOrUrl) override;
    std::optional<DeleteFilesChoice> askDeleteFiles(const DeleteFilesRequest& request) override;

    // Number of messages shown so far (each one reports a failure).
    int messageCount() const { return m_messages; }

private:
    QTextStream& m_err;
    int m_messages = 0;
};
