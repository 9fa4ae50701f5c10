#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a regular file is on disk (size, modification time, inode), taken with
// one stat(): records kept beside a file (its render record, its word times,
// its cached AAC encoding, a voice's check) name the file by it, so that a
// file replaced or changed since no longer fits its record. Symbolic links
// are followed, as reading the file does.
struct FileStamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 inode = 0;

    // The file's stamp; nothing when `path` is missing or not a regular file.
    static std::optional<FileStamp> of(const QString& path);

    // "<size> <milliseconds>": the render record's and a voice check's text.
    QString sizeAndMilliseconds() const;
    // "<size>:<nanoseconds>:<inode>": the text of word times and cached encodings,
    // which also tells a file copied in place of another.
    QString identity() const;
    // An identity() text read back; nothing when it is none.
    static std::optional<FileStamp> fromIdentity(const QString& text);

    // The same file content, as far as size and time to the millisecond tell:
    // for a file carried to another machine, which keeps neither the inode nor
    // (on every file system) the nanoseconds.
    bool sameSizeAndMilliseconds(const FileStamp& other) const;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
