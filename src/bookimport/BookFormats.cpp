/*
 * Recognises book file names and reads the formats that are neither ZIP archives, PDFs nor HTML
 * pages. MOBI and FB2 are detected from the file's first bytes, and Markdown only from its suffix.
 * A detected file is read whole, up to the importer's size limit, and handed to its reader. A file
 * no reader claims gets an error chosen by its suffix, saying its content does not match.
 */
#include "bookimport/BookFormats.h"

#include "base/RegularFile.h"

#include "bookimport/BookImporter.h"
#include "bookimport/Fb2Reader.h"
#include "bookimport/MarkdownReader.h"
#include "bookimport/MobiReader.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The compound file of an encrypted Office document or an old binary Word file.
bool isCompoundFile(const QByteArray& start)
{
    return start.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"));
}

} // namespace

bool BookFormats::isBookName(const QString& fileName)
{
    // Lowercased once, so every suffix test below ignores case; ".fb2.zip" is checked first
    // because QFileInfo::suffix gives only "zip" for it.
    const QString name = fileName.toLower();
    if (name.endsWith(u".fb2.zip"_s))
        return true;
    const QString suffix = QFileInfo(name).suffix();
    return suffix == u"epub"_s || suffix == u"docx"_s || suffix == u"odt"_s || suffix == u"fb2"_s || suffix == u"pdf"_s
        || MobiReader::isMobiName(suffix) || MarkdownReader::isMarkdownName(suffix) || suffix == u"html"_s
        || suffix == u"htm"_s || suffix == u"xhtml"_s;
}

QStringList BookFormats::fileNamePatterns()
{
    return {u"*.epub"_s, u"*.mobi"_s, u"*.azw3"_s, u"*.azw"_s, u"*.prc"_s, u"*.pdf"_s, u"*.docx"_s, u"*.odt"_s,
        u"*.fb2"_s, u"*.fb2.zip"_s, u"*.md"_s, u"*.markdown"_s, u"*.html"_s, u"*.htm"_s, u"*.xhtml"_s};
}

bool BookFormats::splitsAtHeadings(const QString& format)
{
    // Exact comparison of format names, case included; HTML is added by
    // BookImporter::splitsAtHeadings.
    return format == u"DOCX"_s || format == u"ODT"_s || format == u"FB2"_s || format == u"Markdown"_s;
}

QString BookFormats::baseName(const QFileInfo& info)
{
    const QString name = info.fileName();
    // chopped(8) drops the eight characters of ".fb2.zip": "Emma.fb2.zip" gives "Emma", where
    // completeBaseName would keep "Emma.fb2".
    if (name.endsWith(u".fb2.zip"_s, Qt::CaseInsensitive))
        return name.chopped(8);
    return info.completeBaseName();
}

BookImportResult BookFormats::read(
    int fd, const QString& path, const QByteArray& start, const QString& suffix, const BookImportOptions& options)
{
    BookImportResult result;
    // Content decides first, and the tests exclude each other in this order: a MOBI header wins
    // over an FB2 element, and the suffix counts only when neither is found, so a MOBI file named
    // ".md" is still read as MOBI.
    const bool mobi = MobiReader::looksLikeMobi(start);
    const bool fb2 = !mobi && Fb2Reader::looksLikeFb2(start);
    const bool markdown = !mobi && !fb2 && MarkdownReader::isMarkdownName(suffix);
    if (mobi || fb2 || markdown) {
        QString reason;
        const std::optional<QByteArray> bytes = RegularFile::read(fd, path, BookImporter::kMaxFileBytes, &reason);
        if (!bytes) {
            result.error = tr("The book file cannot be read: %1").arg(reason);
            return result;
        }
        // The bare file name is the fallback title for FB2 and Markdown; the MOBI reader is given
        // none.
        const QString title = baseName(QFileInfo(path));
        if (mobi)
            return MobiReader::read(*bytes, options);
        if (fb2)
            return Fb2Reader::read(*bytes, title, options);
        return MarkdownReader::read(*bytes, title, options);
    }
    // Reached only when no reader claimed the file; the message follows the suffix, except that a
    // compound-file signature is named whatever the suffix.
    if (isCompoundFile(start))
        result.error = tr("The file is an encrypted Office document or an old binary Word file (.doc); save it as "
                          "DOCX or ODT without a password and import that.");
    else if (suffix == u"epub"_s)
        result.error = tr("The file is not a ZIP archive, so it cannot be an EPUB book.");
    else if (suffix == u"docx"_s || suffix == u"odt"_s)
        result.error
            = tr("The file is not a ZIP archive, so it is not the %1 document its name says.").arg(suffix.toUpper());
    else if (MobiReader::isMobiName(suffix))
        result.error = tr("The file is not a MOBI or AZW3 book: it has no Mobipocket header.");
    else if (suffix == u"fb2"_s)
        result.error = tr("The file is not a FictionBook (FB2): it has no FictionBook element.");
    else if (path.endsWith(u".fb2.zip"_s, Qt::CaseInsensitive))
        result.error = tr("The file is not a ZIP archive, so it cannot be a zipped FictionBook.");
    else
        result.error = tr("The file is not a book that can be imported: EPUB, MOBI, AZW3, PDF, DOCX, ODT, FB2, "
                          "Markdown and HTML books can.");
    return result;
}
