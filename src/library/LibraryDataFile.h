#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;
struct Library;

// The library data file: one tagged line per field, books in library order,
// their chapters in book order, CR LF line ends, no header. An empty library
// is an empty file.
class LibraryDataFile final
{
public:
    // The largest data file read: many thousands of books.
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    // Writes the library a block at a time; normalises the records as the
    // tagged lines do (trimmed values, one blank for an empty value). False
    // when a write failed.
    static bool write(QIODevice& file, Library& library);

    // The whole file's bytes for the library.
    static QByteArray format(Library& library);

    // Clears the books and rebuilds them from the file's text. The current
    // indices are not changed.
    static void read(const QByteArray& content, Library& library);

    // The same from an open file, read a block at a time. False when the
    // file could not be read; when that shows on the first of the two
    // passes, which is where it shows in practice, nothing has changed.
    static bool read(QIODevice& file, Library& library);

    // Every non-empty ch_input_url of the file, in file order.
    static QStringList collectInputUrls(const QByteArray& content);
};

// Normalises a field as writing a tagged line does: an empty value becomes
// one blank; otherwise it is trimmed and every line break becomes a blank.
void normaliseTaggedValue(QString& value);
