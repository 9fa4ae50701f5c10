#pragma once

#include <QByteArray>
#include <QString>

struct CBook;
struct CChapter;

// The spoken table of contents of a book: a chapter titled "Table of
// Contents" at the book's first place whose text file names the book, its
// folder, its number of chapters and each chapter's title.
class CTableOfContents final
{
public:
    static QString title();

    // True when the book's first chapter is a table of contents (exact title).
    static bool hasTableOfContents(const CBook& book);

    // Path of the book's table of contents file inside `bookFolder` (ending in '/').
    static QString filePath(const CBook& book, const QString& bookFolder);

    // The file's text: four fixed lines, then one line per chapter other than
    // a table of contents at the first place, numbered from 2.
    static QByteArray format(const CBook& book);
};
