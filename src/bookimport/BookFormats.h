#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QFileInfo;

// The book formats beside EPUB and HTML: which file names they have, and the
// reading of those that are not ZIP archives (MOBI and AZW3, FB2, Markdown),
// told apart by their content first and by the name only where the content
// says nothing (Markdown). A file that is not what its name says is refused
// with a message naming what it should have been.
class BookFormats final
{
    Q_DECLARE_TR_FUNCTIONS(BookFormats)

public:
    // True for a file name of a format read here or by the ZIP readers
    // (".epub", ".mobi", ".docx", ".fb2.zip", ".md", ".pdf" ...).
    static bool isBookName(const QString& fileName);
    // "*.epub", "*.mobi" ... for file choosers, HTML and PDF among them.
    static QStringList fileNamePatterns();
    // See BookImporter::splitsAtHeadings.
    static bool splitsAtHeadings(const QString& format);
    // The file's name without its book suffix ("Emma.fb2.zip": "Emma").
    static QString baseName(const QFileInfo& info);

    // Reads the open file `fd` (`start`: its first bytes), which is neither a
    // ZIP archive nor named as an HTML page.
    static BookImportResult read(
        int fd, const QString& path, const QByteArray& start, const QString& suffix, const BookImportOptions& options);
};
