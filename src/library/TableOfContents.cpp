/*
 * Describes a book's table of contents chapter: whether the first chapter is one, where its file
 * goes and what it says, with format() using hasTableOfContents() to skip that chapter in its own
 * list.
 */
#include "library/TableOfContents.h"

#include "library/Book.h"
#include "library/SafeFileName.h"

using namespace Qt::StringLiterals;

QString TableOfContents::title()
{
    return u"Table of Contents"_s;
}

bool TableOfContents::hasTableOfContents(const Book& book)
{
    // Tests emptiness first, so front() is never reached on a book without chapters.
    return !book.chapters.empty() && book.chapters.front().ch_title == title();
}

QString TableOfContents::filePath(const Book& book, const QString& bookFolder)
{
    return bookFolder + sanitiseFileName(book.bk_title + u"TOC"_s, u".txt"_s);
}

QByteArray TableOfContents::format(const Book& book)
{
    const std::size_t first = hasTableOfContents(book) ? 1 : 0;
    const std::size_t listed = book.chapters.size() - first;

    QString text;
    text += u"This is the table of contents for the book %1 .\r\n"_s.arg(book.bk_title);
    text += u"The files are located in the folder %1 .\r\n"_s.arg(book.bk_dir);
    text += u"This Book Contains %1 Chapters.\r\n"_s.arg(listed);
    text += u"The chapter 1 is this table of contents. \r\n"_s;
    // Numbering starts at 2 because the fourth line names chapter 1: a table of contents plus
    // three chapters gives listed 3, numbered 2 to 4.
    int number = 2;
    for (std::size_t i = first; i < book.chapters.size(); ++i)
        text += u"The chapter %1 is %2. \r\n"_s.arg(QString::number(number++), book.chapters[i].ch_title);
    return text.toUtf8();
}
