#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QString>

// A book of another format (DOCX, ODT, FB2) written out as one XHTML page
// with headings, paragraphs, notes and note references, so that it is read
// as an HTML book is: the same chapters, matter and notes.
class BookPage final
{
public:
    QString title;
    QString author;
    QString language;

    // A heading of level 1 to 6 (deeper ones are 6).
    void heading(int level, const QString& html);
    // A paragraph, its inside already in XHTML (see escaped()).
    void paragraph(const QString& html);
    // Text kept as written, line by line (code, preformatted text).
    void preformatted(const QString& text);
    // A note's body, its paragraphs in XHTML; `id` is what references lead to.
    void note(const QString& id, const QString& html);
    // The inside of a paragraph that refers to the note `id`.
    static QString noteReference(const QString& id, const QString& marker);
    static QString escaped(const QString& text);

    bool isEmpty() const { return m_body.isEmpty(); }

    QByteArray toXhtml() const;
    // Reads the page as an HTML book, named `format`: its title and author
    // are `title` and `author`, else as for an HTML book (its first heading,
    // then `fallbackTitle`).
    BookImportResult read(const QString& format, const QString& fallbackTitle, const BookImportOptions& options) const;

private:
    QString m_body;
    QString m_notes;
};
