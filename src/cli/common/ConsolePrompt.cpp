/*
 * Puts the shared prompt interface on a console. Every message is printed to the error stream as
 * one line and counted. Each question, file or folder chooser, desktop open or delete choice
 * returns its cancel or negative answer without waiting for input.
 */
#include "cli/common/ConsolePrompt.h"

#include <QTextStream>

void ConsolePrompt::message(const QString& text, const QString&, PromptIcon)
{
    ++m_messages;
    QString oneLine = text;
    // Newlines become spaces so one message is one line of the error stream. The count also covers
    // questions, so any prompt reached during a command makes change() in the command line end
    // with status 1.
    oneLine.replace(u'\n', u' ');
    m_err << oneLine << '\n';
    m_err.flush();
}

bool ConsolePrompt::question(const QString& text, const QString& caption, PromptIcon icon)
{
    message(text, caption, icon);
    return false;
}

SaveChoice ConsolePrompt::askSaveChanges(const QString& text, const QString& caption)
{
    message(text, caption, PromptIcon::Question);
    return SaveChoice::Cancel;
}

std::optional<QString> ConsolePrompt::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> ConsolePrompt::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

void ConsolePrompt::chooseFolder(const QString&, const QString&, QObject*, std::function<void(const QString&)>)
{
    // Nothing to choose from on a console: as if cancelled.
}

bool ConsolePrompt::openWithDesktop(const QString&)
{
    return false;
}

std::optional<DeleteFilesChoice> ConsolePrompt::askDeleteFiles(const DeleteFilesRequest&)
{
    return std::nullopt;
}
