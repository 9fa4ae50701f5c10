#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads a book held in a ZIP archive, told apart by what the archive holds
// (its "mimetype" entry, its [Content_Types].xml), never by the file's name:
// an EPUB, a Word document (DOCX), an OpenDocument text (ODT) or a zipped
// FictionBook (.fb2.zip).
class ZipBookReader final
{
    Q_DECLARE_TR_FUNCTIONS(ZipBookReader)

public:
    // `suffix` (lower case) only words the message for an archive that holds no book.
    static BookImportResult read(
        const QByteArray& bytes, const QString& suffix, const QString& fallbackTitle, const BookImportOptions& options);
};
