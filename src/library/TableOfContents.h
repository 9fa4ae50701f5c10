#pragma once

#include <QByteArray>
#include <QString>

struct Book;
struct Chapter;

// The spoken table of contents of a book: a chapter titled "Table of
// Contents" at the book's first place whose text file names the book, its
// folder, its number of chapters and each chapter's title.
class TableOfContents final
{
public:
    static QString title();

    // True when the book's first chapter is a table of contents (exact title).
    static bool hasTableOfContents(const Book& book);

    // Path of the book's table of contents file inside `bookFolder` (ending in '/').
    static QString filePath(const Book& book, const QString& bookFolder);

    // The file's text: four fixed lines, then one line per chapter other than
    // a table of contents at the first place, numbered from 2.
    static QByteArray format(const Book& book);
};
