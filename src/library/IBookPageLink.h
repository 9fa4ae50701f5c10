#pragma once

// The Book page as the document sees it while it shows the current book: the
// page may hold edits that are not yet in the record.
class IBookPageLink
{
public:
    virtual ~IBookPageLink() = default;

    // Writes the page's edit boxes into the current book.
    virtual void storeToBook() = 0;

protected:
    IBookPageLink() = default;
    IBookPageLink(const IBookPageLink&) = default;
    IBookPageLink& operator=(const IBookPageLink&) = default;
};
