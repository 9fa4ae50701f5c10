#pragma once

#include "bookimport/ImportedBook.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Reads a book file (EPUB 2 or 3, MOBI, AZW3, PDF, DOCX, ODT, FB2, Markdown or
// a single-page HTML book) into sections.
// Nothing is written anywhere: the caller decides what becomes of them.
class BookImporter final
{
    Q_DECLARE_TR_FUNCTIONS(BookImporter)

public:
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

    static BookImportResult importFile(const QString& path, const BookImportOptions& options = {});

    // True for the file names the importer reads (".epub", ".docx", ".md", ".html" ...).
    static bool isBookFileName(const QString& path);
    // The file choosers' patterns for them ("*.epub", "*.docx" ...).
    static QStringList fileNamePatterns();
    // Whether a book of this format (ImportedBook::format) is split at its
    // headings (an HTML page, DOCX, ODT, FB2, Markdown) rather than along a
    // table of contents.
    static bool splitsAtHeadings(const QString& format);
};
