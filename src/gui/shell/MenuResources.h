#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

// The commands of the main window's menus and toolbar, of the library tree's
// context menu and of the chapter editor's popup. Each is one QAction (see
// MainActions); these tables give their texts, so a text is written down only once.
enum class Command {
    // The library's commands: the document runs these, LibraryCommands asks first where they need it.
    NewBook,
    DeleteBook,
    NewChapter,
    InsertChapter,
    DeleteChapter,
    SaveData,
    Play,
    Stop,
    PreferencesNewBooks,
    PreferencesCurrentBook,
    TableOfContents,
    ExportHtml,
    // The main window carries these.
    ImportBook,
    RestoreLibrary,
    ExportAudiobook,
    ExportReadAlong,
    Exit,
    Pronunciation,
    InstallVoice,
    GetVoices,
    RemoveVoice,
    About,
    HelpTopics,
    NextPane,
    PreviousPane,
    // Only the chapter editor carries these (in its own popup); in the menu bar they are off.
    Undo,
    Cut,
    Copy,
    Paste,
    DeleteText,
};

inline constexpr int kCommandCount = static_cast<int>(Command::DeleteText) + 1;

// One entry of a menu; no command stands for a separator.
using MenuEntry = std::optional<Command>;

struct MenuDef
{
    QString title;
    QList<MenuEntry> items;
};

// The menu bar's menus, in order ("&File", "&Audio", "&Edit", "&Preferences", "&Help").
const QList<MenuDef>& mainMenuDefinition();

// Index of the "&Edit" popup in mainMenuDefinition().
inline constexpr int kEditMenuIndex = 2;

// The library tree's context menu: the library commands.
const QList<MenuEntry>& libraryContextMenu();

// The command's menu text, with its mnemonic (and, for the edit commands, the
// editor's keys after a tab).
QString commandText(Command command);

// The command's string: the status bar prompt, a line break, then the tooltip
// and toolbar label. Empty for a command without a string.
QString commandString(Command command);

// The part of the command's string before the line break.
QString commandPrompt(Command command);

// The part after the line break; empty when there is none.
QString commandTip(Command command);

// The keys that run the command anywhere in the main window; empty for most.
QList<QKeySequence> commandShortcuts(Command command);
// The key shown beside an editing command in its menus. The key itself is the
// focused control's: the command answers it only while its menu has the focus.
// Kept out of the item's text, which is the name a screen reader speaks.
QKeySequence commandKeyHint(Command command);

// Idle text of the status bar.
QString idleStatusText();
