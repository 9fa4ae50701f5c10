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

// Books as the free e-text library publishes them. Its current page layout:
// header and footer sections, Dublin Core metadata with a catalogued author
// ("Austen, Jane, 1775-1817"), a contents table, a chapter with a subtitle, a
// drop capital drawn as a picture and a captioned picture with a credit line,
// a chapter headed by a picture and its caption, one headed by a picture only.
QByteArray libraryHtmlBook();
// Its older layout: marker lines only, the header's Title/Author lines, a
// cleaned-up <title> that disagrees, "[Illustration]" markers, "End of the
// Project Gutenberg EBook of …" before the end marker.
QByteArray olderLibraryHtmlBook();
// An EPUB 3 with the header and the licence: as sections of the first and
// last documents (current layout) or as marker lines (older layout); an
// unmarked contents document of links; a catalogued dc:creator.
ZipEntries libraryEpubBook(bool currentLayout);
// A plain-text book with CR LF line ends, credits after the start marker and
// an "[Illustration: …]" over two lines.
QString libraryTextBook();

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
