/*
 * Picks the reader for a zipped book by what the archive holds and hands the book on. The archive
 * is opened once here, which also refuses unsafe entry names. kindOf then classifies it and read
 * dispatches on the kind. The DOCX, ODT and FB2 readers reuse this open archive, while the EPUB
 * reader gets the original bytes. An unclassified archive ends with a message chosen from its
 * contents and suffix.
 */
#include "bookimport/ZipBookReader.h"

#include "bookimport/DocxReader.h"
#include "bookimport/EpubReader.h"
#include "bookimport/Fb2Reader.h"
#include "bookimport/OdtReader.h"
#include "bookimport/XmlDocument.h"
#include "bookimport/ZipArchive.h"

using namespace Qt::StringLiterals;

namespace {

enum class ZipKind { Epub, Docx, Odt, OtherOpenDocument, Fb2, Unknown };

QString mimetypeOf(ZipArchive& archive)
{
    QString error;
    // The result is empty when the entry is missing or unreadable, so kindOf falls through to its
    // other tests. It is trimmed because a trailing newline would break the exact comparisons.
    if (!archive.contains(u"mimetype"_s))
        return {};
    const std::optional<QByteArray> bytes = archive.read(u"mimetype"_s, error);
    return bytes ? QString::fromLatin1(bytes->trimmed()) : QString();
}

bool isWordDocument(ZipArchive& archive)
{
    QString error;
    const std::optional<QByteArray> types = archive.read(u"[Content_Types].xml"_s, error);
    // This is a substring search in the raw bytes, with no XML parsing. A spreadsheet or
    // presentation package lacks this content type.
    return types && types->contains("wordprocessingml.document.main");
}

QString fb2Entry(const ZipArchive& archive)
{
    const QStringList names = archive.entryNames();
    // The first .fb2 entry in archive order wins.
    for (const QString& name : names) {
        if (name.endsWith(u".fb2"_s, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

ZipKind kindOf(ZipArchive& archive)
{
    // A declared mimetype is tested before the Office and container.xml tests, so it decides the
    // kind whenever it matches.
    const QString mimetype = mimetypeOf(archive);
    if (mimetype == u"application/epub+zip"_s)
        return ZipKind::Epub;
    if (mimetype == u"application/vnd.oasis.opendocument.text"_s)
        return ZipKind::Odt;
    if (mimetype.startsWith(u"application/vnd.oasis.opendocument"_s))
        return ZipKind::OtherOpenDocument;
    if (archive.contains(u"[Content_Types].xml"_s))
        return isWordDocument(archive) ? ZipKind::Docx : ZipKind::Unknown;
    if (archive.contains(u"META-INF/container.xml"_s))
        return ZipKind::Epub; // an EPUB without its mimetype entry
    if (!fb2Entry(archive).isEmpty())
        return ZipKind::Fb2;
    return ZipKind::Unknown;
}

} // namespace

BookImportResult ZipBookReader::read(
    const QByteArray& bytes, const QString& suffix, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    ZipArchive archive;
    if (!archive.open(bytes, result.error))
        return result;
    switch (kindOf(archive)) {
    case ZipKind::Epub:
        return EpubReader::read(bytes, options);
    case ZipKind::Docx:
        return DocxReader::read(archive, fallbackTitle, options);
    case ZipKind::Odt:
        return OdtReader::read(archive, fallbackTitle, options);
    case ZipKind::Fb2: {
        const std::optional<QByteArray> book = archive.read(fb2Entry(archive), result.error);
        if (!book)
            return result;
        return Fb2Reader::read(*book, fallbackTitle, options);
    }
    case ZipKind::OtherOpenDocument:
        result.error = tr("The file is an OpenDocument file but not a text document (ODT); only texts are read.");
        return result;
    case ZipKind::Unknown:
        break;
    }
    // This is reached only for Unknown, which includes an Office package that is not Word; the
    // suffix only changes the wording.
    if (archive.contains(u"[Content_Types].xml"_s))
        result.error
            = tr("The file is an Office document but not a Word document (DOCX); only Word documents are read.");
    else if (suffix == u"epub"_s)
        result.error = tr("The ZIP archive is not an EPUB book: it has neither a mimetype entry nor "
                          "META-INF/container.xml.");
    else
        result.error = tr("The ZIP archive holds no book that can be read (EPUB, DOCX, ODT or FB2).");
    return result;
}
