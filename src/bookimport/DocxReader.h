#pragma once

#include "bookimport/ImportedBook.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

class BookPage;
class ZipArchive;
struct _xmlNode;

// Reads a Word document (DOCX, Office Open XML): paragraphs in order, chapters
// at the headings (a heading style or an outline level), footnotes and
// endnotes as notes; comments, tracked deletions, field codes, hidden text,
// headers and footers are not read. Title and author from the document's
// properties (docProps/core.xml).
class DocxReader final
{
    Q_DECLARE_TR_FUNCTIONS(DocxReader)

public:
    static BookImportResult read(ZipArchive& archive, const QString& fallbackTitle, const BookImportOptions& options);

private:
    explicit DocxReader(BookPage& page)
        : m_page(page)
    {
    }
    bool readStyles(ZipArchive& archive, const QString& path);
    void readNotes(ZipArchive& archive, const QString& path, const char* element, const QString& prefix);
    void block(_xmlNode* node);
    void paragraph(_xmlNode* node);
    int outlineLevel(_xmlNode* paragraph) const;
    QString runs(_xmlNode* node) const;

    BookPage& m_page;
    QHash<QString, int> m_styleLevels; // paragraph style id: heading level 1..9 (0: body)
};
