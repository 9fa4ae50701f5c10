/*
 * Opens a book file and rejects it if it cannot be opened, is larger than kMaxFileBytes, or holds
 * only whitespace. It then picks a reader by content first and by file suffix second. Errors from
 * the readers get the file name in front.
 */
#include "bookimport/CBookImporter.h"

#include "bookimport/CEpubReader.h"
#include "bookimport/CHtmlBookReader.h"
#include "bookimport/CZipArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CBookImporter", text);
}

bool IsHtmlName(const QString& suffix)
{
    return suffix == u"html"_s || suffix == u"htm"_s || suffix == u"xhtml"_s;
}

} // namespace

bool CBookImporter::IsBookFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"epub"_s || IsHtmlName(suffix);
}

CBookImportResult CBookImporter::ImportFile(const QString& path, const CBookImportOptions& options)
{
    CBookImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = Tr("The book file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    // The size is checked before readAll(), so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        result.error = Tr("The book file \"%1\" is too large to be a book.").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (bytes.trimmed().isEmpty()) {
        result.error = Tr("The book file \"%1\" is empty.").arg(path);
        return result;
    }
    // The ZIP test comes first, so a ZIP named .html is still read as EPUB; of the HTML names,
    // only .xhtml asks the reader to try XML first.
    if (CZipArchive::LooksLikeZip(bytes))
        result = CEpubReader::Read(bytes, options);
    else if (IsHtmlName(suffix))
        result = CHtmlBookReader::Read(bytes, info.completeBaseName(), options, suffix == u"xhtml"_s);
    else if (suffix == u"epub"_s)
        result.error = Tr("The file is not a ZIP archive, so it cannot be an EPUB book.");
    else
        result.error = Tr("The file is neither an EPUB book nor an HTML page.");
    // Reader errors are prefixed with the bare file name, e.g. "book.epub: …"; the earlier errors
    // already quote the full path.
    if (!result.Ok())
        result.error = Tr("%1: %2").arg(info.fileName(), result.error);
    return result;
}
