#pragma once

#include "bookimport/ImportedBook.h"

#include <QCoreApplication>
#include <QString>

class BookPage;
class ZipArchive;
struct _xmlNode;

// Reads an OpenDocument text (ODT): paragraphs in order, chapters at the
// headings (text:h by outline level), footnotes and endnotes as notes;
// comments, tracked changes, indexes and tables of contents, headers and
// footers are not read. Title and author from meta.xml.
class OdtReader final
{
    Q_DECLARE_TR_FUNCTIONS(OdtReader)

public:
    static BookImportResult read(ZipArchive& archive, const QString& fallbackTitle, const BookImportOptions& options);

private:
    explicit OdtReader(BookPage& page)
        : m_page(page)
    {
    }
    void block(_xmlNode* node, int depth);
    QString inlineText(_xmlNode* node, int depth);
    void note(_xmlNode* node, QString& html, int depth);

    BookPage& m_page;
    int m_notes = 0;
};
