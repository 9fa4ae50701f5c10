#include "app/ProgramFiles.h"

#include "app/AtomicSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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

bool SaveProfileValue(const QString& key, const QVariant& value)
{
    // QSettings saves without checking that its last write reached the disk, so
    // the new profile is made in a scratch copy, checked, and saved through the
    // program's save helper like every other file.
    const QString path = ProfileFilePath();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(u"profile.ini"_s);
    if (QFileInfo::exists(path)) {
        QFile original(path);
        if (!original.open(QIODevice::ReadOnly))
            return false;
        const QByteArray originalBytes = original.readAll();
        if (original.error() != QFileDevice::NoError || !SaveFileAtomically(copy, originalBytes))
            return false;
    }
    QHash<QString, QVariant> expected;
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.setValue(key, value);
        for (const QString& each : settings.allKeys())
            expected.insert(each, settings.value(each));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QFile made(copy);
    if (!made.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = made.readAll();
    if (made.error() != QFileDevice::NoError)
        return false;
    made.close();
    // A short scratch copy (its disk full) must not become the profile.
    const QSettings check(copy, QSettings::IniFormat);
    if (check.status() != QSettings::NoError || check.allKeys().size() != expected.size())
        return false;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (check.value(it.key()) != it.value())
            return false;
    }
    return SaveFileAtomically(path, bytes);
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
        profile.reset();
        SaveProfileValue(FilesKey(key), value);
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
