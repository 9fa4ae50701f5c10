#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>
#include <vector>

// Small books made by the tests themselves.
using ZipEntries = std::vector<std::pair<QString, QByteArray>>;

// A ZIP archive of the entries, in order, made with libzip.
QByteArray makeZip(const ZipEntries& entries);

// Writes bytes into a file; false when it could not.
bool writeBytes(const QString& path, const QByteArray& bytes);

// "mimetype", META-INF/container.xml naming `packagePath`.
ZipEntries epubFrame(const QString& packagePath = QStringLiteral("OEBPS/content.opf"));

// An XHTML document around `body` (the <body> element's inside), with the
// epub namespace declared; `bodyType` becomes the body's epub:type.
QByteArray xhtml(const QString& title, const QString& body, const QString& bodyType = {});

// EPUB 3: a title page (epub:type titlepage), the nav document in the spine,
// a chapter with a note reference, a footnote, a page break, a script, hidden
// text, a soft hyphen and entities, and a document holding two poems with verse
// line breaks; a cover image.
ZipEntries epub3Book();

// EPUB 2 with only toc.ncx: a copyright page marked in the guide, an unmarked
// "Contents" page, two chapters the second of which continues in a file the
// NCX does not name, and a chapter that is not well-formed XML.
ZipEntries epub2Book();

// A book published as one HTML page: title, contents list (with a link to a
// picture and a footnote link), three chapters.
QByteArray htmlBook();

struct ImportedBook;
// The sections' titles in order, " (left out)" after those not kept by default.
QStringList sectionTitles(const ImportedBook& book);

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
