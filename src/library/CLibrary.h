#pragma once

#include "library/CBook.h"

#include <vector>

// The library: the books in order and the current book and chapter, as
// positions (-1 for none). A book's position is its index everywhere.
struct CLibrary
{
    std::vector<CBook> books;
    int currentBook = -1;
    int currentChapter = -1;

    // The book at the current book index, or nullptr.
    CBook* CurrentBook();
    const CBook* CurrentBook() const;

    // The current book's chapter at the current chapter index, or nullptr.
    CChapter* CurrentChapter();
    const CChapter* CurrentChapter() const;

    // The book at `index`, or nullptr when there is none.
    CBook* BookAt(int index);
    const CBook* BookAt(int index) const;

    // Removes every book and chapter; the current indices stay as they are.
    void Clear() { books.clear(); }

    // Total number of chapters over all books.
    qsizetype TotalChapterCount() const;
};
