#pragma once

#include "bookimport/CImportedBook.h"

#include <QByteArray>

// Reads an EPUB 2 or EPUB 3 book held in memory: one section per document of
// the reading order that carries text (or one per navigation entry down to
// the chosen depth), titled with its navigation label, else its first heading.
class CEpubReader final
{
public:
    static CBookImportResult read(const QByteArray& bytes, const CBookImportOptions& options);
};
