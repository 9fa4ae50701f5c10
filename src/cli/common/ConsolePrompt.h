#pragma once

#include "base/Prompt.h"

#include <QtGlobal>

class QTextStream;

// The prompt of the command-line tool: messages go to the error stream, and
// the questions a command may ask are answered with what its arguments said.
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

    // The answer to the save-file chooser.
    void setSavePath(const QString& path) { m_savePath = path; }
    // The answer to the delete-files dialogs.
    void setDeleteFiles(const DeleteFilesChoice& choice) { m_deleteFiles = choice; }

    // Number of messages shown so far (each one reports a failure).
    int messageCount() const { return m_messages; }

private:
    QTextStream& m_err;
    std::optional<QString> m_savePath;
    DeleteFilesChoice m_deleteFiles;
    int m_messages = 0;
};
