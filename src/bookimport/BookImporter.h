#pragma once

#include "bookimport/ImportedBook.h"

#include <QCoreApplication>
#include <QString>

// Reads a book file (EPUB 2 or 3, a single-page HTML book, or a PDF) into sections.
// Nothing is written anywhere: the caller decides what becomes of them.
class BookImporter final
{
    Q_DECLARE_TR_FUNCTIONS(BookImporter)

public:
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

    static BookImportResult importFile(const QString& path, const BookImportOptions& options = {});

    // True for the file names the importer reads (".epub", ".html", ".htm", ".xhtml", ".pdf").
    static bool isBookFileName(const QString& path);
};
