/*
 * Reads a regular file's size, modification time in nanoseconds and inode with one stat() call,
 * and turns such a stamp into two texts: a coarse size-and-milliseconds form and a full
 * colon-separated identity that fromIdentity parses back.
 */
#include "base/FileStamp.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kNsPerMs = 1000000;

} // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat info
    {
    };
    // An empty path is refused before stat() runs; stat() follows symbolic links, so a link gets
    // its target's stamp, and a folder or device gives nothing.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

// Negative times round toward minus infinity: -1 ns gives -((1 + 999999) / 1000000) = -1 ms, while
// 1,500,000 ns gives 1 ms.
QString FileStamp::sizeAndMilliseconds() const
{
    // Rounded down, as the records written before this helper have it.
    const qint64 ms = modifiedNs >= 0 ? modifiedNs / kNsPerMs : -((-modifiedNs + kNsPerMs - 1) / kNsPerMs);
    return u"%1 %2"_s.arg(size).arg(ms);
}

QString FileStamp::identity() const
{
    return u"%1:%2:%3"_s.arg(size).arg(modifiedNs).arg(inode);
}

std::optional<FileStamp> FileStamp::fromIdentity(const QString& text)
{
    const QStringList fields = text.split(u':');
    // Exactly three fields are needed, so "10:5:7" parses back to size 10, 5 ns, inode 7, and
    // "10:5" gives nothing.
    if (fields.size() != 3)
        return std::nullopt;
    FileStamp stamp;
    bool sizeOk = false;
    bool timeOk = false;
    bool inodeOk = false;
    stamp.size = fields[0].toLongLong(&sizeOk);
    stamp.modifiedNs = fields[1].toLongLong(&timeOk);
    stamp.inode = fields[2].toULongLong(&inodeOk);
    if (!sizeOk || !timeOk || !inodeOk)
        return std::nullopt;
    return stamp;
}

bool FileStamp::sameSizeAndMilliseconds(const FileStamp& other) const
{
    // Plain division drops the sub-millisecond part on both sides alike; the inode is not
    // compared.
    return size == other.size && modifiedNs / kNsPerMs == other.modifiedNs / kNsPerMs;
}
