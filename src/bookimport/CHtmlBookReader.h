#pragma once

#include "bookimport/CImportedBook.h"

#include <QByteArray>
#include <QString>

struct CExtractedText;

// Reads a book published as one HTML page. The page is split at the targets
// of its own contents links that land on headings (links to pictures and
// notes do not), else at its h1/h2 headings (h1 to hN with a split level N);
// a page without either is one section.
class CHtmlBookReader final
{
public:
    // `fallbackTitle` names the book when the page has no <title> or heading.
    // An XHTML page is read as XML first, and by the HTML parser when it is
    // not well-formed.
    static CBookImportResult read(
        const QByteArray& bytes, const QString& fallbackTitle, const CBookImportOptions& options, bool xhtml = false);

    // The same for a page already turned into text.
    static CBookImportResult fromText(
        const CExtractedText& text, const QString& fallbackTitle, const CBookImportOptions& options);
};
