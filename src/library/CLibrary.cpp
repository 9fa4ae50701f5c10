#include "library/CLibrary.h"

CBook* CLibrary::BookAt(int index)
{
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

const CBook* CLibrary::BookAt(int index) const
{
    if (index < 0 || std::size_t(index) >= books.size())
        return nullptr;
    return &books[std::size_t(index)];
}

CBook* CLibrary::CurrentBook()
{
    return BookAt(currentBook);
}

const CBook* CLibrary::CurrentBook() const
{
    return BookAt(currentBook);
}

CChapter* CLibrary::CurrentChapter()
{
    CBook* book = CurrentBook();
    if (!book || currentChapter < 0 || std::size_t(currentChapter) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapter)];
}

const CChapter* CLibrary::CurrentChapter() const
{
    const CBook* book = CurrentBook();
    if (!book || currentChapter < 0 || std::size_t(currentChapter) >= book->chapters.size())
        return nullptr;
    return &book->chapters[std::size_t(currentChapter)];
}

qsizetype CLibrary::TotalChapterCount() const
{
    qsizetype count = 0;
    for (const CBook& book : books)
        count += qsizetype(book.chapters.size());
    return count;
}
