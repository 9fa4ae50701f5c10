/*
 * Answers the program's prompts without a user. Messages go to the error stream one line each and
 * are counted. Questions are refused. File and deletion choices return values set beforehand, and
 * opening or choosing anything gives nothing.
 */
#include "library/CConsolePrompt.h"

#include <QTextStream>

void CConsolePrompt::message(const QString& text, const QString&, PromptIcon)
{
    // The count lets a caller find out afterwards that some message was shown.
    ++m_messages;
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    m_err << oneLine << '\n';
    m_err.flush();
}

bool CConsolePrompt::question(const QString& text, const QString& caption, PromptIcon icon)
{
    message(text, caption, icon);
    // A question is shown and counted as a message, then always answered no.
    return false;
}

std::optional<QString> CConsolePrompt::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> CConsolePrompt::saveFile(const FileDialogRequest&)
{
    // Returns whatever save path was set in advance.
    return m_savePath;
}

std::optional<QString> CConsolePrompt::chooseFolder(const QString&, const QString&)
{
    return std::nullopt;
}

bool CConsolePrompt::openWithDesktop(const QString&)
{
    return false;
}

std::optional<DeleteFilesChoice> CConsolePrompt::askDeleteFiles(const DeleteFilesRequest&)
{
    return m_deleteFiles;
}
