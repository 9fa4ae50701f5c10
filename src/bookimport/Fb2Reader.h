#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>

class BookPage;
struct _xmlNode;

// Reads a FictionBook (FB2): the sections of the main body, with their titles
// as headings (nested sections one level deeper), poems line by line; the
// notes body gives the notes its links lead to, never chapters. Title,
// author and language from the description.
class Fb2Reader final
{
    Q_DECLARE_TR_FUNCTIONS(Fb2Reader)

public:
    // True when the bytes begin like a FictionBook document.
    static bool looksLikeFb2(const QByteArray& start);

    static BookImportResult read(
        const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options);

private:
    explicit Fb2Reader(BookPage& page)
        : m_page(page)
    {
    }
    void description(_xmlNode* node);
    void section(_xmlNode* node, int depth);
    void content(_xmlNode* node, int depth);
    void notesBody(_xmlNode* body);
    QString inlineText(_xmlNode* node, int depth) const;

    BookPage& m_page;
    QSet<QString> m_noteIds; // the notes body's sections
};
