#pragma once

#include <QString>

struct Book;

// A book's cover picture lives beside its files as "<book title>.cover.jpg"
// (or .png): the library data file has no place for it.
class BookCover final
{
public:
    // Where a cover of the given type ("image/jpeg", "image/png") is kept in
    // `folder`; empty for other types.
    static QString pathFor(const QString& folder, const Book& book, const QString& mediaType);
    // The book's stored cover in `folder`, or an empty text when it has none.
    static QString find(const QString& folder, const Book& book);
};
