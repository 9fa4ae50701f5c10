/*
 * Looks up books and chapters by position, giving nullptr for any position outside the lists, -1
 * included.
 */
#include "library/CLibrary.h"

CBook* CLibrary::bookAt(int index)
{
    // The negative test comes first, so the cast to size_t is never applied to a negative index.
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

const CBook* CLibrary::bookAt(int index) const
{
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

CBook* CLibrary::currentBook()
{
    return bookAt(currentBookIndex);
}

const CBook* CLibrary::currentBook() const
{
    return bookAt(currentBookIndex);
}

CChapter* CLibrary::currentChapter()
{
    CBook* book = currentBook();
    // No current book, or a chapter index outside that book's chapters, gives nullptr.
    if (!book || currentChapterIndex < 0 || std::size_t(currentChapterIndex) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapterIndex)];
}

const CChapter* CLibrary::currentChapter() const
{
    const CBook* book = currentBook();
    if (!book || currentChapterIndex < 0 || std::size_t(currentChapterIndex) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapterIndex)];
}

qsizetype CLibrary::totalChapterCount() const
{
    qsizetype count = 0;
    // Sums each book's chapter count; an empty library gives 0.
    for (const CBook& book : books)
        count += qsizetype(book.chapters.size());
    return count;
}
