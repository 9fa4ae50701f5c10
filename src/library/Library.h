#pragma once

#include "library/Book.h"

#include <vector>

// The library: the books in order and the current book and chapter, as
// positions (-1 for none). A book's position is its index everywhere.
struct Library
{
    std::vector<Book> books;
    int currentBookIndex = -1;
    int currentChapterIndex = -1;

    // The book at the current book index, or nullptr.
    Book* currentBook();
    const Book* currentBook() const;

    // The current book's chapter at the current chapter index, or nullptr.
    Chapter* currentChapter();
    const Chapter* currentChapter() const;

    // The book at `index`, or nullptr when there is none.
    Book* bookAt(int index);
    const Book* bookAt(int index) const;

    // Removes every book and chapter; the current indices stay as they are.
    void clear() { books.clear(); }

    // Total number of chapters over all books.
    qsizetype totalChapterCount() const;
};
