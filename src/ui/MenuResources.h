#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The command ids, menus, command strings and accelerators of the main window.
// Views and controls that show the same commands (the chapter editor's popup,
// for one) build them from these tables, so a text is written down only once.

namespace FrameCommand {
// Library commands; the document handles them.
inline constexpr int NewChapter = 1604;
inline constexpr int NewBook = 1606;
inline constexpr int DeleteBook = 1609;
inline constexpr int DeleteChapter = 1612;
inline constexpr int SaveData = 1631;
inline constexpr int InsertChapter = 1643;
inline constexpr int PrefsNewBooks = 1644;
inline constexpr int PrefsCurrentBook = 1645;
inline constexpr int TableOfContents = 1646;
inline constexpr int ExportHtml = 1648;
inline constexpr int Play = 1064;
inline constexpr int Stop = 1019;
// Edit commands; only the chapter editor handles them.
inline constexpr int EditClear = 1642;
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
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int HelpTopics = 1649;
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
const QList<MenuDef>& MainMenuDefinition();

// Index of the "&Edit" popup in MainMenuDefinition().
inline constexpr int kEditMenuIndex = 2;

// The command's string: the status bar prompt, a line break, then the tooltip
// and toolbar label. Empty for a command without a string.
QString CommandString(int command);

// The part of the command's string before the line break.
QString CommandPrompt(int command);

// The part after the line break; empty when there is none.
QString CommandTip(int command);

// The accelerator table: keys and the command each one issues.
const QList<AcceleratorDef>& AcceleratorTable();

// Idle text of the status bar.
QString IdleStatusText();
