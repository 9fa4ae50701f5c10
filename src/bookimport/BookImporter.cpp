/*
 * Imports one book file: it is opened once under a size limit, its first 4 KiB are sniffed, and
 * the format is chosen from content before name. ZIP archives and PDFs are read whole into memory
 * for their readers. HTML pages are parsed straight from the descriptor. Everything else goes to
 * BookFormats. Errors are prefixed with the file name; on success the names the book gives itself
 * pass through DisplayText::clean.
 */
#include "bookimport/BookImporter.h"

#include "base/DisplayText.h"
#include "base/RegularFile.h"

#include "bookimport/BookFormats.h"
#include "bookimport/HtmlBookReader.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/PdfReader.h"
#include "bookimport/XmlDocument.h"
#include "bookimport/ZipArchive.h"
#include "bookimport/ZipBookReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool isHtmlName(const QString& suffix)
{
    return suffix == u"html"_s || suffix == u"htm"_s || suffix == u"xhtml"_s;
}

} // namespace

bool BookImporter::isBookFileName(const QString& path)
{
    return BookFormats::isBookName(QFileInfo(path).fileName());
}

QStringList BookImporter::fileNamePatterns()
{
    return BookFormats::fileNamePatterns();
}

bool BookImporter::splitsAtHeadings(const QString& format)
{
    return format == u"HTML"_s || BookFormats::splitsAtHeadings(format);
}

BookImportResult BookImporter::importFile(const QString& path, const BookImportOptions& options)
{
    BookImportResult result;
    QString reason;
    const int fd = RegularFile::open(path, kMaxFileBytes, &reason);
    if (fd < 0) {
        result.error = tr("The book file cannot be read: %1").arg(reason);
        return result;
    }
    // Closes the descriptor on every return below, the early error returns included.
    const struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer {fd};
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    QByteArray start(4096, Qt::Uninitialized);
    // pread at offset 0 leaves the file offset where it was for the readers that follow; a failed
    // or empty read leaves `start` empty.
    const ssize_t got = ::pread(fd, start.data(), size_t(start.size()), 0);
    start.resize(got > 0 ? qsizetype(got) : 0);
    struct stat status
    {
    };
    ::fstat(fd, &status);
    // Empty means only blanks were sniffed and the file is no larger than that: a 10-byte file of
    // spaces is refused, but one starting with 4096 blanks followed by more text goes on.
    if (start.trimmed().isEmpty() && status.st_size <= start.size()) {
        result.error = tr("The book file \"%1\" is empty.").arg(path);
        return result;
    }
    // A ZIP archive goes to the ZIP reader whatever its name, with the lowered suffix and the base
    // name passed along.
    if (ZipArchive::looksLikeZip(start)) {
        const std::optional<QByteArray> bytes = RegularFile::read(fd, path, kMaxFileBytes, &reason);
        if (!bytes) {
            result.error = tr("The book file cannot be read: %1").arg(reason);
            return result;
        }
        result = ZipBookReader::read(*bytes, suffix, BookFormats::baseName(info), options);
    } else if (PdfReader::looksLikePdf(start)) {
        const std::optional<QByteArray> bytes = RegularFile::read(fd, path, kMaxFileBytes, &reason);
        if (!bytes) {
            result.error = tr("The book file cannot be read: %1").arg(reason);
            return result;
        }
        result = PdfReader::read(*bytes, info.completeBaseName(), options);
    } else if (suffix == u"pdf"_s) {
        result.error = tr("The file's name ends in .pdf, but it is not a PDF document.");
    } else if (isHtmlName(suffix)) {
        // A page is read straight from the file, and its text taken as it is
        // parsed: a large one is in memory neither as bytes nor as a whole tree.
        int readError = 0;
        ExtractedText text = HtmlTextExtractor::extractFile(fd, suffix == u"xhtml"_s, kMaxFileBytes, &readError);
        if (readError != 0) {
            // EFBIG from the extractor means the size limit was hit, and is reported with
            // RegularFile's too-large message instead of the system's text.
            result.error = tr("The book file cannot be read: %1")
                               .arg(readError == EFBIG ? RegularFile::tooLargeMessage(path, kMaxFileBytes)
                                                       : qt_error_string(readError));
            return result;
        }
        result = HtmlBookReader::fromText(std::move(text), info.completeBaseName(), options);
    } else {
        result = BookFormats::read(fd, path, start, suffix, options);
    }
    if (!result.ok()) {
        // Every reader's error is prefixed with the file's name, not its whole path.
        result.error = tr("%1: %2").arg(info.fileName(), result.error);
        return result;
    }
    // Names a file gives itself are shown in lists and on terminals: no
    // escape sequence or line break of theirs comes along.
    ImportedBook& book = result.book;
    book.title = DisplayText::clean(book.title);
    book.author = DisplayText::clean(book.author);
    book.language = DisplayText::clean(book.language);
    for (BookSection& section : book.sections)
        section.title = DisplayText::clean(section.title);
    return result;
}
