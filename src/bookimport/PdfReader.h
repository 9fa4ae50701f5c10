#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads a PDF book as a listener needs it (through poppler): the running heads
// and feet, page numbers, printers' marks, line numbers and notes left out,
// words broken over line ends joined, paragraphs from the spacing and indents,
// columns one after the other; chapters from the outline, else from headings.
// A scan without text, an unreadable text layer, a password, a damaged or cut
// short file: a message saying so.
class PdfReader final
{
    Q_DECLARE_TR_FUNCTIONS(PdfReader)

public:
    // A PDF starts with "%PDF-" (some writers put a few bytes before it).
    static bool looksLikePdf(const QByteArray& start);

    // `fallbackTitle` names the book when the document names no title.
    static BookImportResult read(
        const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options);
};
