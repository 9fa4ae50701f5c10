#pragma once

#include <QString>

#include <memory>

class QSettings;
class QVariant;

// Locations of the program's own files. Each location lives in the per-user
// profile, section "FILES"; on first use a bare default name is turned into a
// full path and written back, so later runs use the stored path. Nothing here
// is cached: every caller asks again each time.

inline constexpr char kProfileOrganisation[] = "Velmoro";
inline constexpr char kProfileApplication[] = "Quillomat";
inline constexpr char kProfileSectionFiles[] = "FILES";

// Opens the per-user profile (INI file under $XDG_CONFIG_HOME).
// For reading only: every change goes through SaveProfileValue.
std::unique_ptr<QSettings> openProfile();

// Stores one value in the profile the way every file the user cares about is
// saved: the whole file or nothing. False when it could not be saved.
bool saveProfileValue(const QString& key, const QVariant& value);

// Folder for the program's own data files ($XDG_DATA_HOME/Quillomat), created on demand.
QString programDataFolder();

// Folder of the files shipped with the program (help, start page, icons).
QString sharedFilesFolder();

// Folder of the program's own libraries (<prefix>/lib/quillomat).
QString privateProgramFolder();

// Folder of the helper programs the programs run (<prefix>/libexec).
QString helperProgramFolder();

// Returns the stored path for `key`; a value equal to `defaultName` is resolved
// against `baseFolder` and stored.
QString resolveProgramFile(const QString& key, const QString& defaultName, const QString& baseFolder);

QString helpFilePath();
QString profileDataFilePath();
QString profileConfFilePath();
QString logFilePath();
QString defaultBooksFolder();

// Creates the folder part of `filePath` (everything before the last '/').
bool makeSureDirectoryPathExists(const QString& filePath);
