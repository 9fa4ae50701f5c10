/*
 * Opens files for reading only when they are regular and no larger than a caller's limit, and
 * reads them whole while holding that limit against the bytes actually read. The descriptor form
 * of open() is the base: the QFile overload hands its descriptor to a QFile, and read(path) opens,
 * reads through read(fd) and closes. Error texts go to an optional string and are built with tr()
 * so they can be translated.
 */
#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A null error pointer means the caller wants no text.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

int RegularFile::open(const QString& path, qint64 limit, QString* error)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int reason = errno;
        setError(error,
            reason == ENOENT ? tr("%1 does not exist").arg(path)
                             : tr("%1 cannot be read: %2").arg(path, qt_error_string(reason)));
        return -1;
    }
    struct stat info
    {
    };
    // When fstat() fails, the zeroed stat leaves S_ISDIR false, so the message falls back to "not
    // a regular file".
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error,
            S_ISDIR(info.st_mode) ? tr("%1 is a folder, not a file").arg(path)
                                  : tr("%1 is not a regular file").arg(path));
        return -1;
    }
    // This check trusts the size claimed at open time; read() checks again as bytes arrive.
    if (info.st_size > limit) {
        ::close(fd);
        setError(error, tooLargeMessage(path, limit));
        return -1;
    }
    // Reads of a regular file wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool RegularFile::open(QFile& file, const QString& path, qint64 limit, QString* error)
{
    const int fd = open(path, limit, error);
    if (fd < 0)
        return false;
    // AutoCloseHandle makes the QFile close the descriptor; only when QFile refuses it is it
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, tr("%1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 limit, QString* error)
{
    const int fd = open(path, limit, error);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes = read(fd, path, limit, error);
    ::close(fd);
    return bytes;
}

std::optional<QByteArray> RegularFile::read(int fd, const QString& path, qint64 limit, QString* error)
{
    struct stat info
    {
    };
    // Rewinding lets a descriptor that was already read from still be read from its first byte.
    if (::fstat(fd, &info) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        setError(error, tr("%1 cannot be read: %2").arg(path, qt_error_string(errno)));
        return std::nullopt;
    }
    // A /proc file claiming size 0 reserves one byte here and grows through append().
    QByteArray bytes;
    // What the file claims is only a first guess; the limit holds whatever it claims.
    bytes.reserve(qsizetype(std::clamp<qint64>(info.st_size, 0, limit)) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried instead of being reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            setError(error, tr("%1 cannot be read: %2").arg(path, qt_error_string(errno)));
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        // A file of exactly `limit` bytes passes; the read fails only once the total would go past
        // it.
        if (qint64(bytes.size()) + got > limit) {
            setError(error, tooLargeMessage(path, limit));
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(got));
    }
}

QString RegularFile::sizeText(qint64 bytes)
{
    constexpr qint64 kKb = 1024;
    // Only exact multiples get a unit: 2097152 gives "2 MB", 2048 gives "2 KB", 1536 gives "1536
    // bytes".
    if (bytes >= kKb * kKb && bytes % (kKb * kKb) == 0)
        return tr("%1 MB").arg(bytes / (kKb * kKb));
    if (bytes >= kKb && bytes % kKb == 0)
        return tr("%1 KB").arg(bytes / kKb);
    return tr("%1 bytes").arg(bytes);
}

QString RegularFile::tooLargeMessage(const QString& path, qint64 limit)
{
    return tr("%1 is larger than %2, the most that is read from such a file").arg(path, sizeText(limit));
}
