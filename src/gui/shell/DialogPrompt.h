#pragma once

#include "base/Prompt.h"

#include <QtGlobal>

class QWidget;

// The desktop side of the prompt interface: real message boxes and file dialogs,
// owned by the active window. With QUILLOMAT_NONINTERACTIVE=1 in the environment
// (unattended runs, scripted checks) every prompt is written to standard error
// and answered as if cancelled, so nothing waits for a person.
class DialogPrompt final : public Prompt
{
    Q_DISABLE_COPY_MOVE(DialogPrompt)

public:
    DialogPrompt();
    ~DialogPrompt() override = default;

    void message(const QString& text, const QString& caption, PromptIcon icon) override;
    bool question(const QString& text, const QString& caption, PromptIcon icon) override;
    SaveChoice askSaveChanges(const QString& text, const QString& caption) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    void chooseFolder(const QString& title, const QString& initialFolder, QObject* context,
        std::function<void(const QString&)> chosen) override;
    bool openWithDesktop(const QString& pathOrUrl) override;
    std::optional<DeleteFilesChoice> askDeleteFiles(const DeleteFilesRequest& request) override;

    // True when prompts are answered without showing anything.
    bool isNonInteractive() const { return m_nonInteractive; }

private:
    static QWidget* owner();
    void report(const QString& kind, const QString& text) const;

    bool m_nonInteractive;
};
