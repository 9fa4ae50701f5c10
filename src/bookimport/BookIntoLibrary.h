#pragma once

#include "bookimport/ImportedBook.h"

#include <QString>

#include <functional>
#include <vector>

class Document;

// Turns an imported book into a new book of the library.
class BookIntoLibrary final
{
public:
    // Which sections become chapters unless the user chooses: those worth
    // hearing, or every one with `all`.
    static std::vector<bool> defaultSelection(const ImportedBook& book, bool all);

    // Adds the book (its title and author; the configured author when it
    // names none) at the end of the library with one chapter per selected
    // section, and writes their text files and its cover picture (see
    // BookCover). Returns the new book's index, or
    // -1 when nothing was selected or a file could not be written (then
    // nothing at all was written or added). `source` is the book file (kept as
    // an absolute path) or the web address of the page it came from.
    static int add(Document& doc, const ImportedBook& book, const std::vector<bool>& selected, const QString& source,
        const std::function<void(int written, int total)>& progress = {});
};
