#include "library/CConsolePrompt.h"

#include <QTextStream>

void CConsolePrompt::Message(const QString& text, const QString&, PromptIcon)
{
    ++m_messages;
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    m_err << oneLine << '\n';
    m_err.flush();
}

bool CConsolePrompt::Question(const QString& text, const QString& caption, PromptIcon icon)
{
    Message(text, caption, icon);
    return false;
}

std::optional<QString> CConsolePrompt::OpenFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> CConsolePrompt::SaveFile(const FileDialogRequest&)
{
    return m_savePath;
}

std::optional<QString> CConsolePrompt::ChooseFolder(const QString&, const QString&)
{
    return std::nullopt;
}

bool CConsolePrompt::OpenWithDesktop(const QString&)
{
    return false;
}

std::optional<DeleteFilesChoice> CConsolePrompt::AskDeleteFiles(const DeleteFilesRequest&)
{
    return m_deleteFiles;
}
