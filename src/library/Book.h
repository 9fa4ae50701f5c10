#pragma once

#include "library/Chapter.h"

#include <QString>

#include <vector>

// One book: a few texts of its own and its chapters in order. The members
// carry the names of their keys in the library data file.
struct Book
{
    QString bk_title;
    QString bk_author;
    QString bk_dir; // folder of the book's files; empty means the configured default
    QString chNamePrefix; // prefix of the titles of new chapters
    std::vector<Chapter> chapters;

    // A copy of the four texts without the chapters (how a prepared book joins the library).
    Book copyWithoutChapters() const { return Book {bk_title, bk_author, bk_dir, chNamePrefix, {}}; }

    friend bool operator==(const Book&, const Book&) = default;
};
