/*
 * Wraps libzip around a book held in memory. open checks the signature, opens the copied bytes
 * read-only with consistency checks, refuses too many entries or any unsafe name, and records
 * every name. read then inflates an entry while counting its real output against a per-entry cap
 * and an archive-wide cap. m_inflated adds up over every read, so repeated reads share one budget;
 * resolve is a pure path helper that needs no open archive.
 */
#include "bookimport/ZipArchive.h"

#include <QCoreApplication>
#include <QUrl>

#include <zip.h>

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::looksLikeZip(const QByteArray& bytes)
{
    // The second signature is the end-of-central-directory record, which is all that an archive
    // with no entries holds.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

bool ZipArchive::isSafeEntryName(const QString& name)
{
    // The colon test catches drive-letter names such as "C:book.xhtml".
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return false;
    // Backslashes count as separators, so "a\..\b" is refused, while "a..b" passes because only a
    // whole ".." segment counts.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    return !parts.contains(QStringLiteral(".."));
}

bool ZipArchive::open(const QByteArray& bytes, QString& error)
{
    if (!looksLikeZip(bytes)) {
        error = tr("The file is not a ZIP archive, so it cannot be an EPUB book.");
        return false;
    }
    m_bytes = bytes;
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer: it reads m_bytes in place.
    zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &zipError);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!m_zip) {
        error = tr("The ZIP archive is damaged and cannot be read (%1).")
                    .arg(QString::fromUtf8(zip_error_strerror(&zipError)));
        // libzip takes the source over only when opening succeeds, so a failed open frees it here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);

    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count > kMaxEntries) {
        error = tr("The archive holds %1 entries, more than a book ever needs; it is not read.").arg(count);
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isSafeEntryName(name)) {
            error = tr("The archive holds an entry whose path leaves the archive (\"%1\"); "
                       "such a file is refused.")
                        .arg(name);
            return false;
        }
        m_names.append(name);
    }
    return true;
}

bool ZipArchive::contains(const QString& name) const
{
    return m_names.contains(name);
}

std::optional<QByteArray> ZipArchive::read(const QString& name, QString& error)
{
    const QByteArray utf8 = name.toUtf8();
    zip_file_t* file = m_zip ? zip_fopen(m_zip, utf8.constData(), 0) : nullptr;
    if (!file) {
        error = tr("The book has no file \"%1\", or it cannot be read.").arg(name);
        return std::nullopt;
    }
    // The sizes in the archive's directory may lie: count what really comes out.
    QByteArray content;
    char buffer[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // This is counted before the check, so even a refused read uses up part of the
        // archive-wide budget.
        m_inflated += got;
        // The check comes before the append, so content never grows past kMaxEntryBytes: exactly
        // 64 MiB passes, and one byte more is refused.
        if (content.size() + got > kMaxEntryBytes || m_inflated > kMaxTotalBytes) {
            zip_fclose(file);
            error = tr("\"%1\" inflates to more than a book can hold (a ZIP bomb?); the file is refused.").arg(name);
            return std::nullopt;
        }
        content.append(buffer, qsizetype(got));
    }
    // A negative count means a read or inflate error, as opposed to the normal end at 0.
    const bool failed = got < 0;
    zip_fclose(file);
    if (failed) {
        error = tr("The book's file \"%1\" is damaged and cannot be read.").arg(name);
        return std::nullopt;
    }
    return content;
}

std::optional<QString> ZipArchive::resolve(const QString& fromEntry, const QString& reference)
{
    // Percent escapes are decoded before the tests below, so "%3A" becomes a colon and is refused.
    // A bare "#note" leaves an empty path and resolves to fromEntry itself.
    QString path = reference.section(u'#', 0, 0);
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty())
        return fromEntry;
    if (path.contains(u':') || path.startsWith(u'/'))
        return std::nullopt; // another scheme or an absolute path: not inside the book
    // From "OEBPS/text/ch1.xhtml", "../img/a%20b.png" joins to "OEBPS/text/../img/a b.png" and
    // collapses to "OEBPS/img/a b.png".
    const qsizetype slash = fromEntry.lastIndexOf(u'/');
    const QString joined = (slash >= 0 ? fromEntry.left(slash + 1) : QString()) + path;
    QStringList parts;
    for (const QString& part : joined.split(u'/')) {
        if (part.isEmpty() || part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}
