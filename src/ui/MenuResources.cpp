#include "ui/MenuResources.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QHash<int, QString>& stringTable()
{
    static const QHash<int, QString> table {
        {FrameCommand::NewBook, u"Create New Audio Book\nNew Book"_s},
        {FrameCommand::DeleteBook, u"Delete Audio Book\nDelete Book"_s},
        {FrameCommand::ImportBook,
            u"Make a new audio book of an EPUB or HTML book, one chapter per section\nImport Book"_s},
        {FrameCommand::NewChapter, u"Create a new Audio Chapter\nNewChapter"_s},
        {FrameCommand::DeleteChapter, u"Delete Chapter\nDelete Chapter"_s},
        {FrameCommand::SaveData, u"Save Modified Data\nSave"_s},
        {FrameCommand::Play, u"Play audio. The Audio File Must have been created already\nPlay"_s},
        {FrameCommand::Stop, u"Stop Audio\nStop"_s},
        {FrameCommand::InsertChapter, u"Create a new Audio Chapter at this location \n Insert New Chapter"_s},
        {FrameCommand::EditClear, u"Delete selected text"_s},
        {FrameCommand::TableOfContents, u"Create audio Table of Contents"_s},
        {FrameCommand::ExportHtml, u"Creates a HTML file for use in websites and as book marks"_s},
        {FrameCommand::ExportAudiobook,
            u"Joins the book's chapters into one audiobook file with chapter marks\nExport Audiobook"_s},
        {FrameCommand::EditCopy, u"Copy the selection and put it on the Clipboard\nCopy"_s},
        {FrameCommand::EditCut, u"Delete An Audio Chapter\nDelete a audio chapter"_s},
        {FrameCommand::EditPaste, u"Insert Clipboard contents\nPaste"_s},
        {FrameCommand::Pronunciation, u"Say names, abbreviations and numbers your way\nPronunciation"_s},
        {FrameCommand::InstallVoice, u"Install a natural-sounding neural voice you downloaded\nInstall Voice"_s},
        {FrameCommand::RemoveVoice, u"Remove an installed neural voice\nRemove Voice"_s},
        {FrameCommand::AppAbout, u"Display program information, version number and copyright\nAbout"_s},
        {FrameCommand::AppExit, u"Quit the application; prompts to save documents\nExit"_s},
    };
    return table;
}

} // namespace

const QList<MenuDef>& mainMenuDefinition()
{
    static const QList<MenuDef> menus {
        {u"&File"_s,
            {
                {FrameCommand::NewBook, u"New Book"_s},
                {FrameCommand::DeleteBook, u"Delete Book"_s},
                {FrameCommand::ImportBook, u"&Import Book\u2026"_s},
                {0, {}},
                {FrameCommand::NewChapter, u"New Chapter"_s},
                {FrameCommand::InsertChapter, u"Insert New Chapter"_s},
                {FrameCommand::DeleteChapter, u"Delete Chapter"_s},
                {0, {}},
                {FrameCommand::ExportAudiobook, u"Export Audiobook…"_s},
                {0, {}},
                {FrameCommand::SaveData, u"Save Data"_s},
                {FrameCommand::AppExit, u"E&xit "_s},
            }},
        {u"Audio"_s,
            {
                {FrameCommand::Play, u"Play"_s},
                {FrameCommand::Stop, u"Stop"_s},
            }},
        {u"&Edit"_s,
            {
                {FrameCommand::EditUndo, u"&Undo\tCtrl+Z"_s},
                {0, {}},
                {FrameCommand::EditCut, u"Cu&t\tCtrl+X"_s},
                {FrameCommand::EditCopy, u"&Copy\tCtrl+C"_s},
                {FrameCommand::EditPaste, u"&Paste\tCtrl+V"_s},
                {FrameCommand::EditClear, u"Delete \tDel"_s},
            }},
        {u"Preferences"_s,
            {
                {FrameCommand::PrefsNewBooks, u"Preferences for New Books"_s},
                {FrameCommand::PrefsCurrentBook, u"Preferences for Current Book"_s},
                {FrameCommand::Pronunciation, u"Pronunciation…"_s},
                {0, {}},
                {FrameCommand::InstallVoice, u"Install Voice…"_s},
                {FrameCommand::RemoveVoice, u"Remove Voice"_s},
            }},
        {u"&Help"_s,
            {
                {FrameCommand::AppAbout, u"&About The Quillomat"_s},
                {FrameCommand::HelpTopics, u"Help Topics"_s},
            }},
    };
    return menus;
}

QString commandString(int command)
{
    return stringTable().value(command);
}

QString commandPrompt(int command)
{
    const QString text = commandString(command);
    return text.section(u'\n', 0, 0);
}

QString commandTip(int command)
{
    const QString text = commandString(command);
    const qsizetype lineBreak = text.indexOf(u'\n');
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}

const QList<AcceleratorDef>& acceleratorTable()
{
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
    return u"Ready"_s;
}
