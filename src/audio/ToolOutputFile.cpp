#include "audio/ToolOutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The process's umask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask()
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            bool ok = false;
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                return mode_t(mask);
        }
    }
    return 022;
}

bool syncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// How long an unlocked temporary file must stay unchanged before it counts as
// left over.
constexpr qint64 kQuietSeconds = 60;

QString prefixOf(const QFileInfo& target)
{
    return u"."_s + target.fileName() + u"-"_s;
}

} // namespace

ToolOutputFile::ToolOutputFile(const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    m_temp.setFileTemplate(info.absolutePath() + u'/' + prefixOf(info) + u"XXXXXX.part"_s);
    // Kept open for the lock; a cleaner leaves a fresh file alone anyway, so
    // the moment before the lock is taken does no harm.
    m_valid = m_temp.open() && ::flock(m_temp.handle(), LOCK_EX | LOCK_NB) == 0;
}

int ToolOutputFile::removeStale(const QString& target)
{
    const QFileInfo info(QFileInfo(target).absoluteFilePath());
    const QString prefix = prefixOf(info);
    static const QRegularExpression suffix(u"^[A-Za-z0-9]{6}\\.part$"_s);
    const QDir dir = info.absoluteDir();
    int removed = 0;
    for (const QString& name : dir.entryList({prefix + u"*.part"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!suffix.match(name.mid(prefix.size())).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        // Holding the lock, no other cleaner takes the file meanwhile; the
        // name must still be the file we locked.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::lstat(path.constData(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev
            && QDateTime::currentSecsSinceEpoch() - qint64(opened.st_mtim.tv_sec) > kQuietSeconds;
        if (stale && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool ToolOutputFile::commit()
{
    if (!m_valid)
        return false;
    const QByteArray temp = QFile::encodeName(m_temp.fileName());
    const QByteArray target = QFile::encodeName(m_target);
    ::chmod(temp.constData(), 0666 & ~currentUmask());
    // On disk before the name changes: a crash never leaves an empty file
    // under the target's name.
    if (!syncPath(temp, O_RDONLY) || ::rename(temp.constData(), target.constData()) != 0)
        return false;
    m_temp.setAutoRemove(false);
    syncPath(QFile::encodeName(QFileInfo(m_target).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}
