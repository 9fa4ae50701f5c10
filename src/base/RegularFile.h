#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFile;

// How every file the program reads gets opened: only a regular file is taken
// (a device, FIFO or socket can block forever or never end), and never more
// than a limit is read, whatever size the file claims (a file can grow while
// it is read, and /proc files claim none). The messages name the file and,
// for a file too large, the limit.
class RegularFile final
{
    Q_DECLARE_TR_FUNCTIONS(RegularFile)

public:
    // Opens `path` for reading: a descriptor (the caller's to close), or -1
    // with `error` filled. A FIFO does not block the opening.
    static int open(const QString& path, qint64 limit, QString* error);
    // The same into `file`, which then owns the descriptor.
    static bool open(QFile& file, const QString& path, qint64 limit, QString* error);
    // The whole content, or nothing with `error` filled.
    static std::optional<QByteArray> read(const QString& path, qint64 limit, QString* error);
    // The whole content of `fd`, opened by open() above, from its start.
    static std::optional<QByteArray> read(int fd, const QString& path, qint64 limit, QString* error);

    // "512 MB", "64 KB": how a limit is shown.
    static QString sizeText(qint64 bytes);
    static QString tooLargeMessage(const QString& path, qint64 limit);
};
