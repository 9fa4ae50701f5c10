#include "bookimport/BookImporter.h"

#include "bookimport/EpubReader.h"
#include "bookimport/HtmlBookReader.h"
#include "bookimport/ZipArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool isHtmlName(const QString& suffix)
{
    return suffix == u"html"_s || suffix == u"htm"_s || suffix == u"xhtml"_s;
}

} // namespace

bool BookImporter::isBookFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"epub"_s || isHtmlName(suffix);
}

BookImportResult BookImporter::importFile(const QString& path, const BookImportOptions& options)
{
    BookImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = tr("The book file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    if (file.size() > kMaxFileBytes) {
        result.error = tr("The book file \"%1\" is too large to be a book.").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (bytes.trimmed().isEmpty()) {
        result.error = tr("The book file \"%1\" is empty.").arg(path);
        return result;
    }
    if (ZipArchive::looksLikeZip(bytes))
        result = EpubReader::read(bytes, options);
    else if (isHtmlName(suffix))
        result = HtmlBookReader::read(bytes, info.completeBaseName(), options, suffix == u"xhtml"_s);
    else if (suffix == u"epub"_s)
        result.error = tr("The file is not a ZIP archive, so it cannot be an EPUB book.");
    else
        result.error = tr("The file is neither an EPUB book nor an HTML page.");
    if (!result.ok())
        result.error = tr("%1: %2").arg(info.fileName(), result.error);
    return result;
}
