#include "speech/ToolOutputFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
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

} // namespace

ToolOutputFile::ToolOutputFile(const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    m_temp.setFileTemplate(info.absolutePath() + u"/."_s + info.fileName() + u"-XXXXXX.part"_s);
    m_valid = m_temp.open();
    m_temp.close();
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
