#pragma once

#include "base/Prompt.h"

#include <QList>

#include <deque>
#include <utility>

// A prompt for tests: records every prompt and answers from queued answers
// (or, when none is queued, as if the user cancelled).
class RecordingPrompt final : public Prompt
{
public:
    struct Record
    {
        QString kind; // "message", "question", "open", "save", "folder", "desktop", "deletefiles", "savechanges"
        QString text;
        QString caption;
        PromptIcon icon = PromptIcon::None;
        FileDialogRequest request;
        DeleteFilesRequest deleteFiles = {};
    };

    void message(const QString& text, const QString& caption, PromptIcon icon) override;
    bool question(const QString& text, const QString& caption, PromptIcon icon) override;
    SaveChoice askSaveChanges(const QString& text, const QString& caption) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    void chooseFolder(const QString& title, const QString& initialFolder, QObject* context,
        std::function<void(const QString&)> chosen) override;
    bool openWithDesktop(const QString& pathOrUrl) override;
    std::optional<DeleteFilesChoice> askDeleteFiles(const DeleteFilesRequest& request) override;

    // Queues answers, taken in order by the prompts that ask.
    void queueAnswer(bool yes) { m_yesNo.push_back(yes); }
    void queueSaveChoice(SaveChoice choice) { m_saveChoices.push_back(choice); }
    void queuePath(const QString& path) { m_paths.push_back({true, path}); }
    void queueCancel() { m_paths.push_back({false, {}}); }
    // Answers for delete-files dialogs; nullopt is Cancel.
    void queueDeleteFiles(std::optional<DeleteFilesChoice> choice) { m_deleteFiles.push_back(choice); }

    // Texts of all messages and questions shown, in order.
    QStringList texts() const;

    QList<Record> records;

private:
    std::optional<QString> takePath();

    std::deque<bool> m_yesNo;
    std::deque<SaveChoice> m_saveChoices;
    std::deque<std::pair<bool, QString>> m_paths; // (chosen, path)
    std::deque<std::optional<DeleteFilesChoice>> m_deleteFiles;
};
