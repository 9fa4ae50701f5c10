/*
 * Bounds-checked lookups into the books and the current book's chapters: each returns nullptr for
 * an index of -1, below zero or past the end, and the current-chapter lookups go through
 * currentBook, so a chapter index under no current book also gives nullptr.
 */
#include "library/Library.h"

Book* Library::bookAt(int index)
{
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

const Book* Library::bookAt(int index) const
{
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

Book* Library::currentBook()
{
    return bookAt(currentBookIndex);
}

const Book* Library::currentBook() const
{
    return bookAt(currentBookIndex);
}

Chapter* Library::currentChapter()
{
    Book* book = currentBook();
    if (!book || currentChapterIndex < 0 || std::size_t(currentChapterIndex) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapterIndex)];
}

const Chapter* Library::currentChapter() const
{
    const Book* book = currentBook();
    if (!book || currentChapterIndex < 0 || std::size_t(currentChapterIndex) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapterIndex)];
}

// Sums the chapter count of each book; an empty library gives 0.
qsizetype Library::totalChapterCount() const
{
    qsizetype count = 0;
    for (const Book& book : books)
        count += qsizetype(book.chapters.size());
    return count;
}
