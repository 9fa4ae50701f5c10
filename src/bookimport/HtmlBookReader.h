#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QString>

struct ExtractedText;
class XmlDocument;

// Reads a book published as one HTML page. The page is split at the targets
// of its own contents links that land on headings (links to pictures and
// notes do not), else at its h1/h2 headings (h1 to hN with a split level N);
// a page without either is one section.
class HtmlBookReader final
{
public:
    // `fallbackTitle` names the book when the page has no <title> or heading.
    // An XHTML page is read as XML first, and by the HTML parser when it is
    // not well-formed.
    static BookImportResult read(
        const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options, bool xhtml = false);
    // The same for a parsed page, which goes as soon as its text is taken.
    static BookImportResult read(XmlDocument document, const QString& fallbackTitle, const BookImportOptions& options);

    // The same for a page already turned into text.
    static BookImportResult fromText(
        ExtractedText text, const QString& fallbackTitle, const BookImportOptions& options);
};
