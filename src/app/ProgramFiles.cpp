#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString ProfileFilePath()
{
    // Built from the environment on every call (QSettings caches its own user
    // folder at first use, which would pin it for the life of the process).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QLatin1String(kProfileOrganisation) + u'/' + QLatin1String(kProfileApplication) + u".ini"_s;
}

QString FilesKey(const QString& key)
{
    return QLatin1String(kProfileSectionFiles) + u'/' + key;
}

} // namespace

std::unique_ptr<QSettings> OpenProfile()
{
    return std::make_unique<QSettings>(ProfileFilePath(), QSettings::IniFormat);
}

QString ProgramDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/'
        + QLatin1String(kProfileApplication);
    QDir().mkpath(folder);
    return folder;
}

QString SharedFilesFolder()
{
    // The program lives in <prefix>/bin and its files in <prefix>/share/quillomat,
    // both when installed and in the build tree.
    const QString appDir = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(appDir + u"/../"_s + QLatin1String(QUILL_SHARE_SUBDIR));
}

QString ResolveProgramFile(const QString& key, const QString& defaultName, const QString& baseFolder)
{
    auto profile = OpenProfile();
    QString value = profile->value(FilesKey(key), defaultName).toString();
    if (value == defaultName) {
        QString folder = baseFolder;
        while (folder.endsWith(u'/') && folder.size() > 1)
            folder.chop(1);
        value = folder + u'/' + defaultName;
        profile->setValue(FilesKey(key), value);
        profile->sync();
    }
    return value;
}

QString GetHelpFilePath()
{
    return ResolveProgramFile(u"FNAME_HELP"_s, u"quill.html"_s, SharedFilesFolder());
}

QString GetDataFilePath()
{
    return ResolveProgramFile(u"FNAME_DATA"_s, u"quill.dat"_s, ProgramDataFolder());
}

QString GetConfFilePath()
{
    return ResolveProgramFile(u"FNAME_CONF"_s, u"quill.cnf"_s, ProgramDataFolder());
}

QString GetLogFilePath()
{
    return ResolveProgramFile(u"FNAME_LOG"_s, u"quill.log"_s, ProgramDataFolder());
}

QString GetBooksFolderDefault()
{
    return ResolveProgramFile(u"FNAME_BOOKS"_s, u"AudioBooks"_s, ProgramDataFolder());
}

bool MakeSureDirectoryPathExists(const QString& filePath)
{
    const qsizetype slash = filePath.lastIndexOf(u'/');
    if (slash <= 0)
        return true;
    return QDir().mkpath(filePath.left(slash));
}
