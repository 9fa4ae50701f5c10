#pragma once

// Command ids (carried by the menu and toolbar actions).

namespace CommandId {

// Handled by the document.
inline constexpr int SaveData = 1631;
inline constexpr int NewBook = 1606;
inline constexpr int DeleteBook = 1609;
inline constexpr int NewChapter = 1604;
inline constexpr int InsertNewChapter = 1643;
inline constexpr int DeleteChapter = 1612;
inline constexpr int Play = 1064;
inline constexpr int Stop = 1019;
inline constexpr int PreferencesNewBooks = 1644;
inline constexpr int PreferencesCurrentBook = 1645;
inline constexpr int CreateTableOfContents = 1646;
inline constexpr int ExportToHtml = 1648;

// Handled elsewhere on the command route.
inline constexpr int EditDelete = 1642;
inline constexpr int HelpTopics = 1649;
inline constexpr int Pronunciation = 1652;
inline constexpr int ExportAudiobook = 1651;
inline constexpr int ImportBook = 1650;
inline constexpr int InstallVoice = 1653;
inline constexpr int RemoveVoice = 1654;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;

} // namespace CommandId
