/*
 * Records each prompt call in `records`, then answers from the matching queue, taking the front
 * entry. An empty queue gives the cancel-like answer.
 */
#include "support/RecordingPrompt.h"

using namespace Qt::StringLiterals;

void RecordingPrompt::message(const QString& text, const QString& caption, PromptIcon icon)
{
    records.append({u"message"_s, text, caption, icon, {}});
}

bool RecordingPrompt::question(const QString& text, const QString& caption, PromptIcon icon)
{
    records.append({u"question"_s, text, caption, icon, {}});
    // No queued answer counts as No.
    if (m_yesNo.empty())
        return false;
    const bool answer = m_yesNo.front();
    m_yesNo.pop_front();
    return answer;
}

SaveChoice RecordingPrompt::askSaveChanges(const QString& text, const QString& caption)
{
    records.append({u"savechanges"_s, text, caption, PromptIcon::Question, {}});
    // No queued choice counts as Cancel.
    if (m_saveChoices.empty())
        return SaveChoice::Cancel;
    const SaveChoice answer = m_saveChoices.front();
    m_saveChoices.pop_front();
    return answer;
}

// A queued cancel is consumed like a path, so the next dialog gets the following entry; an empty
// queue also gives nullopt.
std::optional<QString> RecordingPrompt::takePath()
{
    if (m_paths.empty())
        return std::nullopt;
    const auto [chosen, path] = m_paths.front();
    m_paths.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

std::optional<QString> RecordingPrompt::openFile(const FileDialogRequest& request)
{
    records.append({u"open"_s, request.title, {}, PromptIcon::None, request});
    return takePath();
}

std::optional<QString> RecordingPrompt::saveFile(const FileDialogRequest& request)
{
    records.append({u"save"_s, request.title, {}, PromptIcon::None, request});
    return takePath();
}

void RecordingPrompt::chooseFolder(
    const QString& title, const QString& initialFolder, QObject* context, std::function<void(const QString&)> chosen)
{
    // The folder dialog has no request of its own, so one is built from the title and initial
    // folder.
    records.append({u"folder"_s, title, {}, PromptIcon::None, {title, initialFolder, {}, {}}});
    // Answered at once, as a user who picks before anything else happens.
    const std::optional<QString> path = takePath();
    // The callback runs synchronously, and only for a chosen path, a non-null context and a
    // callable.
    if (path && context != nullptr && chosen)
        chosen(*path);
}

bool RecordingPrompt::openWithDesktop(const QString& pathOrUrl)
{
    records.append({u"desktop"_s, pathOrUrl, {}, PromptIcon::None, {}});
    // Records the address without opening anything and always reports success.
    return true;
}

std::optional<DeleteFilesChoice> RecordingPrompt::askDeleteFiles(const DeleteFilesRequest& request)
{
    Record record {u"deletefiles"_s, request.textFile, request.audioFile, PromptIcon::None, {}};
    record.deleteFiles = request;
    records.append(record);
    if (m_deleteFiles.empty())
        return std::nullopt;
    const std::optional<DeleteFilesChoice> choice = m_deleteFiles.front();
    m_deleteFiles.pop_front();
    return choice;
}

QStringList RecordingPrompt::texts() const
{
    QStringList texts;
    for (const Record& record : records) {
        // Keeps only the kinds that show text to the user; file dialogs, desktop opens and
        // delete-files dialogs are left out.
        if (record.kind == u"message"_s || record.kind == u"question"_s || record.kind == u"savechanges"_s)
            texts.append(record.text);
    }
    return texts;
}
