#pragma once

// The Book page as the document sees it while it shows the current book: the
// page may hold edits that are not yet in the record.
class BookPageLink
{
public:
    virtual ~BookPageLink() = default;

    // Writes the page's edit boxes into the current book.
    virtual void storeToBook() = 0;

protected:
    BookPageLink() = default;
    BookPageLink(const BookPageLink&) = default;
    BookPageLink& operator=(const BookPageLink&) = default;
};
