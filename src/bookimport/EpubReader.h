#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>

// Reads an EPUB 2 or EPUB 3 book held in memory: one section per document of
// the reading order that carries text (or one per navigation entry down to
// the chosen depth), titled with its navigation label, else its first heading.
class EpubReader final
{
public:
    static BookImportResult read(const QByteArray& bytes, const BookImportOptions& options);
};
