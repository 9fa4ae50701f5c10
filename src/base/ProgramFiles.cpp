#include "base/ProgramFiles.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The profile holds a few paths and choices.
constexpr qint64 kMaxProfileBytes = 16LL * 1024 * 1024;

QString profileFilePath()
{
    // Built from the environment on every call (QSettings caches its own user
    // folder at first use, which would pin it for the life of the process).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QLatin1String(kProfileOrganisation) + u'/' + QLatin1String(kProfileApplication) + u".ini"_s;
}

QString filesKey(const QString& key)
{
    return QLatin1String(kProfileSectionFiles) + u'/' + key;
}

// <prefix>/`subfolder`: the programs live one folder below the prefix (bin,
// libexec), both when installed and in the build tree. Without an application
// object (before it is made) the running program says where it is.
QString besidePrograms(QLatin1StringView subfolder)
{
    const QString appDir = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                                   : QFileInfo(u"/proc/self/exe"_s).canonicalPath();
    return QDir::cleanPath(appDir + u"/../"_s + subfolder);
}

} // namespace

std::unique_ptr<QSettings> openProfile()
{
    const QString path = profileFilePath();
    // QSettings reads whatever it finds: a FIFO would block it, a device never
    // end. Such a profile is neither read (the defaults hold) nor written.
    if (QFileInfo::exists(path)) {
        const int fd = RegularFile::open(path, kMaxProfileBytes, nullptr);
        if (fd < 0)
            return std::make_unique<QSettings>(u"/dev/null"_s, QSettings::IniFormat);
        ::close(fd);
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool saveProfileValue(const QString& key, const QVariant& value)
{
    // QSettings saves without checking that its last write reached the disk, so
    // the new profile is made in a scratch copy, checked, and saved through the
    // program's save helper like every other file.
    const QString path = profileFilePath();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(u"profile.ini"_s);
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> originalBytes = RegularFile::read(path, kMaxProfileBytes, nullptr);
        if (!originalBytes || !saveFileAtomically(copy, *originalBytes))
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
    return saveFileAtomically(path, bytes);
}

QString programDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/'
        + QLatin1String(kProfileApplication);
    QDir().mkpath(folder);
    return folder;
}

QString sharedFilesFolder()
{
    // The program lives in <prefix>/bin and its files in <prefix>/share/quillomat,
    // both when installed and in the build tree.
    return besidePrograms(QLatin1StringView(QUILL_SHARE_SUBDIR));
}

QString privateProgramFolder()
{
    return besidePrograms(QLatin1StringView(QUILL_PRIVATE_LIB_SUBDIR));
}

QString helperProgramFolder()
{
    return besidePrograms(QLatin1StringView(QUILL_LIBEXEC_SUBDIR));
}

QString resolveProgramFile(const QString& key, const QString& defaultName, const QString& baseFolder)
{
    auto profile = openProfile();
    QString value = profile->value(filesKey(key), defaultName).toString();
    if (value == defaultName) {
        QString folder = baseFolder;
        while (folder.endsWith(u'/') && folder.size() > 1)
            folder.chop(1);
        value = folder + u'/' + defaultName;
        profile.reset();
        saveProfileValue(filesKey(key), value);
    }
    return value;
}

QString helpFilePath()
{
    return resolveProgramFile(u"FNAME_HELP"_s, u"quill.html"_s, sharedFilesFolder());
}

QString profileDataFilePath()
{
    return resolveProgramFile(u"FNAME_DATA"_s, u"quill.dat"_s, programDataFolder());
}

QString profileConfFilePath()
{
    return resolveProgramFile(u"FNAME_CONF"_s, u"quill.cnf"_s, programDataFolder());
}

QString logFilePath()
{
    return resolveProgramFile(u"FNAME_LOG"_s, u"quill.log"_s, programDataFolder());
}

QString defaultBooksFolder()
{
    return resolveProgramFile(u"FNAME_BOOKS"_s, u"AudioBooks"_s, programDataFolder());
}

bool makeSureDirectoryPathExists(const QString& filePath)
{
    const qsizetype slash = filePath.lastIndexOf(u'/');
    if (slash <= 0)
        return true;
    return QDir().mkpath(filePath.left(slash));
}
