/*
 * Holds the static command tables the main window is built from: the menu layout, each command's
 * prompt and tooltip text, and the keyboard accelerators. Each table is a function-local static,
 * built on its first call, so its translate() calls run only once. Any translator installed after
 * that first call does not change the stored texts. Command strings keep a status prompt and,
 * after a newline, a short tooltip; commandPrompt and commandTip split them apart. Separators in
 * the menus are entries whose command is 0.
 */
#include "ui/MenuResources.h"

#include <QCoreApplication>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QHash<int, QString>& stringTable()
{
    // Keyed by command id; an id absent from the table gets an empty string from commandString. A
    // text with no newline serves as the prompt only and gives no tooltip.
    static const QHash<int, QString> table {
        {FrameCommand::NewBook, QCoreApplication::translate("MainWindow", "Create New Audio Book\nNew Book")},
        {FrameCommand::DeleteBook, QCoreApplication::translate("MainWindow", "Delete Audio Book\nDelete Book")},
        {FrameCommand::ImportBook,
            QCoreApplication::translate(
                "MainWindow", "Make a new audio book of an EPUB or HTML book, one chapter per section\nImport Book")},
        {FrameCommand::NewChapter, QCoreApplication::translate("MainWindow", "Create a new Audio Chapter\nNewChapter")},
        {FrameCommand::DeleteChapter, QCoreApplication::translate("MainWindow", "Delete Chapter\nDelete Chapter")},
        {FrameCommand::SaveData, QCoreApplication::translate("MainWindow", "Save Modified Data\nSave")},
        {FrameCommand::Play,
            QCoreApplication::translate(
                "MainWindow", "Play audio. The Audio File Must have been created already\nPlay")},
        {FrameCommand::Stop, QCoreApplication::translate("MainWindow", "Stop Audio\nStop")},
        {FrameCommand::InsertChapter,
            QCoreApplication::translate(
                "MainWindow", "Create a new Audio Chapter at this location \n Insert New Chapter")},
        {FrameCommand::EditClear, QCoreApplication::translate("MainWindow", "Delete selected text")},
        {FrameCommand::TableOfContents, QCoreApplication::translate("MainWindow", "Create audio Table of Contents")},
        {FrameCommand::ExportHtml,
            QCoreApplication::translate("MainWindow", "Creates a HTML file for use in websites and as book marks")},
        {FrameCommand::ExportAudiobook,
            QCoreApplication::translate("MainWindow",
                "Joins the book's chapters into one audiobook file with chapter marks\nExport Audiobook")},
        {FrameCommand::EditCopy,
            QCoreApplication::translate("MainWindow", "Copy the selection and put it on the Clipboard\nCopy")},
        {FrameCommand::EditCut,
            QCoreApplication::translate("MainWindow", "Delete An Audio Chapter\nDelete a audio chapter")},
        {FrameCommand::EditPaste, QCoreApplication::translate("MainWindow", "Insert Clipboard contents\nPaste")},
        {FrameCommand::Pronunciation,
            QCoreApplication::translate("MainWindow", "Say names, abbreviations and numbers your way\nPronunciation")},
        {FrameCommand::InstallVoice,
            QCoreApplication::translate(
                "MainWindow", "Install a natural-sounding neural voice you downloaded\nInstall Voice")},
        {FrameCommand::RemoveVoice,
            QCoreApplication::translate("MainWindow", "Remove an installed neural voice\nRemove Voice")},
        {FrameCommand::AppAbout,
            QCoreApplication::translate(
                "MainWindow", "Display program information, version number and copyright\nAbout")},
        {FrameCommand::AppExit,
            QCoreApplication::translate("MainWindow", "Quit the application; prompts to save documents\nExit")},
    };
    return table;
}

} // namespace

const QList<MenuDef>& mainMenuDefinition()
{
    // Menus and items show in this order. A {0, {}} entry is a separator: createMenus draws a line
    // for it and createActions makes no action. & marks the mnemonic letter, and text after a tab
    // shows as the shortcut hint.
    static const QList<MenuDef> menus {
        {QCoreApplication::translate("MainWindow", "&File"),
            {
                {FrameCommand::NewBook, QCoreApplication::translate("MainWindow", "New Book")},
                {FrameCommand::DeleteBook, QCoreApplication::translate("MainWindow", "Delete Book")},
                {FrameCommand::ImportBook, QCoreApplication::translate("MainWindow", "&Import Book…")},
                {0, {}},
                {FrameCommand::NewChapter, QCoreApplication::translate("MainWindow", "New Chapter")},
                {FrameCommand::InsertChapter, QCoreApplication::translate("MainWindow", "Insert New Chapter")},
                {FrameCommand::DeleteChapter, QCoreApplication::translate("MainWindow", "Delete Chapter")},
                {0, {}},
                {FrameCommand::ExportAudiobook, QCoreApplication::translate("MainWindow", "Export Audiobook…")},
                {0, {}},
                {FrameCommand::SaveData, QCoreApplication::translate("MainWindow", "Save Data")},
                {FrameCommand::AppExit, QCoreApplication::translate("MainWindow", "E&xit ")},
            }},
        {QCoreApplication::translate("MainWindow", "&Audio"),
            {
                {FrameCommand::Play, QCoreApplication::translate("MainWindow", "Play")},
                {FrameCommand::Stop, QCoreApplication::translate("MainWindow", "Stop")},
            }},
        {QCoreApplication::translate("MainWindow", "&Edit"),
            {
                {FrameCommand::EditUndo, QCoreApplication::translate("MainWindow", "&Undo\tCtrl+Z")},
                {0, {}},
                {FrameCommand::EditCut, QCoreApplication::translate("MainWindow", "Cu&t\tCtrl+X")},
                {FrameCommand::EditCopy, QCoreApplication::translate("MainWindow", "&Copy\tCtrl+C")},
                {FrameCommand::EditPaste, QCoreApplication::translate("MainWindow", "&Paste\tCtrl+V")},
                {FrameCommand::EditClear, QCoreApplication::translate("MainWindow", "Delete \tDel")},
            }},
        {QCoreApplication::translate("MainWindow", "&Preferences"),
            {
                {FrameCommand::PrefsNewBooks, QCoreApplication::translate("MainWindow", "Preferences for New Books")},
                {FrameCommand::PrefsCurrentBook,
                    QCoreApplication::translate("MainWindow", "Preferences for Current Book")},
                {FrameCommand::Pronunciation, QCoreApplication::translate("MainWindow", "Pronunciation…")},
                {0, {}},
                {FrameCommand::InstallVoice, QCoreApplication::translate("MainWindow", "Install Voice…")},
                {FrameCommand::RemoveVoice, QCoreApplication::translate("MainWindow", "Remove Voice")},
            }},
        {QCoreApplication::translate("MainWindow", "&Help"),
            {
                {FrameCommand::AppAbout, QCoreApplication::translate("MainWindow", "&About The Quillomat")},
                {FrameCommand::HelpTopics, QCoreApplication::translate("MainWindow", "Help Topics")},
            }},
    };
    return menus;
}

QString commandString(int command)
{
    // QHash::value gives an empty QString for an unknown id, so both the prompt and the tip come
    // out empty then.
    return stringTable().value(command);
}

QString commandPrompt(int command)
{
    const QString text = commandString(command);
    // section(…, 0, 0) keeps the text before the first newline, or the whole string when there is
    // none: "Stop Audio\nStop" gives "Stop Audio", and "Delete selected text" stays whole.
    return text.section(u'\n', 0, 0);
}

QString commandTip(int command)
{
    const QString text = commandString(command);
    const qsizetype lineBreak = text.indexOf(u'\n');
    // Everything after the first newline, or empty without one: "Stop Audio\nStop" gives "Stop",
    // and "Delete selected text" gives an empty tooltip.
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}

const QList<AcceleratorDef>& acceleratorTable()
{
    // Several keys may name one command; the main window groups them per command before
    // setShortcuts. Commands listed here but in no menu get window-wide actions.
    static const QList<AcceleratorDef> table {
        {QKeySequence(Qt::CTRL | Qt::Key_N), FrameCommand::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FrameCommand::FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FrameCommand::FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), FrameCommand::FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), FrameCommand::EditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), FrameCommand::EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), FrameCommand::EditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), FrameCommand::EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), FrameCommand::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), FrameCommand::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), FrameCommand::EditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), FrameCommand::EditPaste},
        {QKeySequence(Qt::Key_F6), FrameCommand::NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), FrameCommand::PrevPane},
    };
    return table;
}

QString idleStatusText()
{
    // Translated on each call; the main window puts it in the status label when the status bar is
    // built.
    return QCoreApplication::translate("MainWindow", "Ready");
}
