#pragma once

#include "library/DataFileReport.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class QIODevice;
struct Library;

// The library data file: one tagged line per field, books in library order,
// their chapters in book order, CR LF line ends, no header. An empty library
// is an empty file.
class LibraryDataFile final
{
public:
    // The largest data file read. A library of a quarter of a million
    // chapters takes about 300 MB; the limit only keeps out files that are no
    // library at all (many gigabytes of anything).
    static constexpr qint64 kMaxFileBytes = 2048LL * 1024 * 1024;
    // The limit in force: kMaxFileBytes, or a smaller one a test has set
    // (0 sets kMaxFileBytes again).
    static qint64 maxFileBytes();
    static void setMaxFileBytes(qint64 bytes);

    // Writes the library a block at a time; normalises the records as the
    // tagged lines do (trimmed values, one blank for an empty value). False
    // when a write failed.
    static bool write(QIODevice& file, Library& library);

    // The whole file's bytes for the library.
    static QByteArray format(Library& library);

    // Clears the books and rebuilds them from the file's text, noting what
    // could not be placed. The current indices are not changed.
    static DataFileReport read(const QByteArray& content, Library& library);

    // The same from an open file, read a block at a time. When the file
    // cannot be read (Unreadable, TooLarge), which shows on the first of the
    // two passes in practice, the library has not changed.
    static DataFileReport read(QIODevice& file, Library& library);

    // Opens the file at `path` as a regular file within the limit and reads
    // it; the report's reason names the file when it could not be read.
    static DataFileReport readFile(const QString& path, Library& library);

    // Every non-empty ch_input_url of the file, in file order.
    static QStringList collectInputUrls(const QByteArray& content);
    // The same from an open file, read a block at a time; nothing when it could not be read.
    static std::optional<QStringList> collectInputUrls(QIODevice& file);
};

// Normalises a field as writing a tagged line does: an empty value becomes
// one blank; otherwise it is trimmed and every line break becomes a blank.
void normaliseTaggedValue(QString& value);
