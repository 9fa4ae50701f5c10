#pragma once

#include "library/CommandIds.h"

#include <QKeySequence>
#include <QList>
#include <QString>

// The command ids, menus, command strings and accelerators of the main window.
// Views and controls that show the same commands (the chapter editor's popup,
// for one) build them from these tables, so a text is written down only once.

namespace FrameCommand {
// Library commands; the document handles them.
inline constexpr int NewChapter = CommandId::NewChapter;
inline constexpr int NewBook = CommandId::NewBook;
inline constexpr int DeleteBook = CommandId::DeleteBook;
inline constexpr int DeleteChapter = CommandId::DeleteChapter;
inline constexpr int SaveData = CommandId::SaveData;
inline constexpr int InsertChapter = CommandId::InsertNewChapter;
inline constexpr int PrefsNewBooks = CommandId::PreferencesNewBooks;
inline constexpr int PrefsCurrentBook = CommandId::PreferencesCurrentBook;
inline constexpr int TableOfContents = CommandId::CreateTableOfContents;
inline constexpr int ExportHtml = CommandId::ExportToHtml;
inline constexpr int Play = CommandId::Play;
inline constexpr int Stop = CommandId::Stop;
// Edit commands; only the chapter editor handles them.
inline constexpr int EditClear = CommandId::EditDelete;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
// Standard document commands that the accelerators reach; nothing handles them.
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FilePrint = 57607;
// Application and main window.
inline constexpr int AppAbout = CommandId::AppAbout;
inline constexpr int AppExit = CommandId::AppExit;
inline constexpr int HelpTopics = CommandId::HelpTopics;
inline constexpr int Pronunciation = CommandId::Pronunciation;
inline constexpr int ExportAudiobook = CommandId::ExportAudiobook;
inline constexpr int ImportBook = CommandId::ImportBook;
inline constexpr int InstallVoice = CommandId::InstallVoice;
inline constexpr int RemoveVoice = CommandId::RemoveVoice;
inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;
} // namespace FrameCommand

struct MenuItemDef
{
    int command = 0; // 0: a separator
    QString text;
};

struct MenuDef
{
    QString title;
    QList<MenuItemDef> items;
};

struct AcceleratorDef
{
    QKeySequence keys;
    int command = 0;
};

// The menu bar's menus, in order ("&File", "Audio", "&Edit", "Preferences", "&Help").
const QList<MenuDef>& mainMenuDefinition();

// Index of the "&Edit" popup in mainMenuDefinition().
inline constexpr int kEditMenuIndex = 2;

// The command's string: the status bar prompt, a line break, then the tooltip
// and toolbar label. Empty for a command without a string.
QString commandString(int command);

// The part of the command's string before the line break.
QString commandPrompt(int command);

// The part after the line break; empty when there is none.
QString commandTip(int command);

// The accelerator table: keys and the command each one issues.
const QList<AcceleratorDef>& acceleratorTable();

// Idle text of the status bar.
QString idleStatusText();
