/*
 * Holds the text tables for the main window's commands: the menus and their order, the library
 * tree's context menu, each command's label, its status text and tooltip, its window-wide
 * shortcuts and its editing key hints. QT_TRANSLATE_NOOP only marks the literals for extraction;
 * translated() looks them up at run time under the "MainWindow" context. The two menu lists are
 * function-local statics, so their titles are translated once, at the first call, and keep that
 * language afterwards. The label functions translate on every call. commandString packs a status
 * prompt and a tooltip into one string, which commandPrompt and commandTip split apart.
 */
#include "gui/shell/MenuResources.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

QString translated(const char* text)
{
    // The context must match the one given to QT_TRANSLATE_NOOP, or the lookup finds no
    // translation and returns the source text.
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

const QList<MenuDef>& mainMenuDefinition()
{
    // Five menus in menu-bar order. An empty optional among the items is a separator, which
    // createMenus turns into addSeparator.
    static const QList<MenuDef> menus {
        {translated(QT_TRANSLATE_NOOP("MainWindow", "&File")),
            {Command::NewBook, Command::DeleteBook, Command::ImportBook, std::nullopt, Command::NewChapter,
                Command::InsertChapter, Command::DeleteChapter, std::nullopt, Command::ExportAudiobook,
                Command::ExportReadAlong, std::nullopt, Command::SaveData, Command::RestoreLibrary, std::nullopt,
                Command::Exit}},
        {translated(QT_TRANSLATE_NOOP("MainWindow", "&Audio")), {Command::Play, Command::Stop}},
        {translated(QT_TRANSLATE_NOOP("MainWindow", "&Edit")),
            {Command::Undo, std::nullopt, Command::Cut, Command::Copy, Command::Paste, Command::DeleteText}},
        {translated(QT_TRANSLATE_NOOP("MainWindow", "&Preferences")),
            {Command::PreferencesNewBooks, Command::PreferencesCurrentBook, Command::Pronunciation, std::nullopt,
                Command::GetVoices, Command::InstallVoice, Command::RemoveVoice}},
        {translated(QT_TRANSLATE_NOOP("MainWindow", "&Help")), {Command::About, Command::HelpTopics}},
    };
    return menus;
}

const QList<MenuEntry>& libraryContextMenu()
{
    // Empty optionals are separators; contextMenuActions reports them as nullptr. Table of
    // Contents and Export To Html appear here but in no main menu.
    static const QList<MenuEntry> menu {Command::NewBook, Command::DeleteBook, Command::TableOfContents, std::nullopt,
        Command::NewChapter, Command::InsertChapter, Command::DeleteChapter, std::nullopt, Command::SaveData,
        std::nullopt, Command::ExportHtml};
    return menu;
}

QString commandText(Command command)
{
    // An ampersand marks the mnemonic letter, so the same text serves as the menu label. A value
    // with no case falls through to an empty string.
    switch (command) {
    case Command::NewBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&New Book"));
    case Command::DeleteBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Delete Book"));
    case Command::NewChapter:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "New &Chapter"));
    case Command::InsertChapter:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Inse&rt New Chapter"));
    case Command::DeleteChapter:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "De&lete Chapter"));
    case Command::SaveData:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Save Data"));
    case Command::Play:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Play"));
    case Command::Stop:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Stop"));
    case Command::PreferencesNewBooks:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Preferences for &New Books"));
    case Command::PreferencesCurrentBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Preferences for Current &Book"));
    case Command::TableOfContents:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Create &Table of Contents"));
    case Command::ExportHtml:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Export To &Html"));
    case Command::ImportBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Import Book…"));
    case Command::ExportAudiobook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Export Audiobook…"));
    case Command::RestoreLibrary:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Restore Library from &Backup…"));
    case Command::ExportReadAlong:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Export Re&ad-Along Book…"));
    case Command::Exit:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "E&xit"));
    case Command::Pronunciation:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "P&ronunciation…"));
    case Command::InstallVoice:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Install Voice…"));
    case Command::GetVoices:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Get Voices…"));
    case Command::RemoveVoice:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Re&move Voice"));
    case Command::About:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&About The Quillomat"));
    case Command::HelpTopics:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Help Topics"));
    case Command::NextPane:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Next Pane"));
    case Command::PreviousPane:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Previous Pane"));
    case Command::Undo:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Undo"));
    case Command::Cut:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Cu&t"));
    case Command::Copy:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Copy"));
    case Command::Paste:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Paste"));
    case Command::DeleteText:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "&Delete"));
    }
    return {};
}

QString commandString(Command command)
{
    // Each text is the status-bar prompt, then a newline, then the tooltip. For example, SaveData
    // gives the prompt "Save Modified Data" and the tip "Save". A text with no newline, such as
    // DeleteText, has a prompt but an empty tip.
    switch (command) {
    case Command::NewBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Create New Audio Book\nNew Book"));
    case Command::DeleteBook:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Delete Audio Book\nDelete Book"));
    case Command::ImportBook:
        return translated(QT_TRANSLATE_NOOP(
            "MainWindow", "Make a new audio book of an EPUB or HTML book, one chapter per section\nImport Book"));
    case Command::NewChapter:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Create a new Audio Chapter\nNewChapter"));
    case Command::DeleteChapter:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Delete Chapter\nDelete Chapter"));
    case Command::SaveData:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Save Modified Data\nSave"));
    case Command::Play:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Play audio. The Audio File Must have been created already\nPlay"));
    case Command::Stop:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Stop Audio\nStop"));
    case Command::InsertChapter:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Create a new Audio Chapter at this location \n Insert New Chapter"));
    case Command::DeleteText:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Delete selected text"));
    case Command::TableOfContents:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Create audio Table of Contents"));
    case Command::ExportHtml:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Creates a HTML file for use in websites and as book marks"));
    case Command::ExportAudiobook:
        return translated(QT_TRANSLATE_NOOP(
            "MainWindow", "Joins the book's chapters into one audiobook file with chapter marks\nExport Audiobook"));
    case Command::RestoreLibrary:
        return translated(QT_TRANSLATE_NOOP("MainWindow",
            "Put back the library as it was at an earlier save; the library as it is now is kept as a backup\n"
            "Restore Library"));
    case Command::ExportReadAlong:
        return translated(QT_TRANSLATE_NOOP("MainWindow",
            "Makes an EPUB book whose text is highlighted while its audio plays\nExport Read-Along Book"));
    case Command::Copy:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Copy the selection and put it on the Clipboard\nCopy"));
    case Command::Cut:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Delete An Audio Chapter\nDelete a audio chapter"));
    case Command::Paste:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Insert Clipboard contents\nPaste"));
    case Command::Pronunciation:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Say names, abbreviations and numbers your way\nPronunciation"));
    case Command::InstallVoice:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Install a natural-sounding neural voice you downloaded\nInstall Voice"));
    case Command::RemoveVoice:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Remove an installed neural voice\nRemove Voice"));
    case Command::GetVoices:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Download and install natural-sounding neural voices\nGet Voices"));
    case Command::About:
        return translated(
            QT_TRANSLATE_NOOP("MainWindow", "Display program information, version number and copyright\nAbout"));
    case Command::Exit:
        return translated(QT_TRANSLATE_NOOP("MainWindow", "Quit the application; prompts to save documents\nExit"));
    // These commands have no text, so both their prompt and their tip come out empty.
    case Command::PreferencesNewBooks:
    case Command::PreferencesCurrentBook:
    case Command::HelpTopics:
    case Command::NextPane:
    case Command::PreviousPane:
    case Command::Undo:
        break;
    }
    return {};
}

QString commandPrompt(Command command)
{
    // Takes the text before the first newline. With no newline it returns the whole string, and
    // with an empty string it returns empty.
    return commandString(command).section(u'\n', 0, 0);
}

QString commandTip(Command command)
{
    const QString text = commandString(command);
    // Only the first newline splits the string. Everything after it, including any leading space,
    // becomes the tip.
    const qsizetype lineBreak = text.indexOf(u'\n');
    // With no newline there is no tip, so this returns an empty string rather than the whole text.
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}

QList<QKeySequence> commandShortcuts(Command command)
{
    // The editing keys belong to the control that has the focus, and the
    // document keys (new, open, save, print) stand for nothing here: only the
    // panes have window-wide keys.
    if (command == Command::NextPane)
        return {QKeySequence(Qt::Key_F6)};
    if (command == Command::PreviousPane)
        return {QKeySequence(Qt::SHIFT | Qt::Key_F6)};
    return {};
}

QKeySequence commandKeyHint(Command command)
{
    // Gives the platform's standard key for each editing command. commandShortcuts binds none of
    // these keys, so the focused control keeps them. Any other command gets an empty sequence.
    if (command == Command::Undo)
        return QKeySequence::Undo;
    if (command == Command::Cut)
        return QKeySequence::Cut;
    if (command == Command::Copy)
        return QKeySequence::Copy;
    if (command == Command::Paste)
        return QKeySequence::Paste;
    if (command == Command::DeleteText)
        return QKeySequence::Delete;
    return {};
}

QString idleStatusText()
{
    // Uses the same context as translated(), so "Ready" is translated along with the command
    // texts.
    return QCoreApplication::translate("MainWindow", "Ready");
}
