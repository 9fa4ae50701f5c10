#pragma once

#include "bookimport/PdfParagraphs.h"

#include <QString>

#include <vector>

namespace poppler {
class document;
}

// Where a chapter starts: a paragraph, and the chapter's title.
struct PdfChapterMark
{
    std::size_t paragraph = 0;
    QString title;
};

// The chapters of a PDF: its outline (bookmarks), else its headings.
//
// Poppler's C++ outline gives the entries' titles, not the places they point
// to, so each entry is found in the text by its title, in order: first among
// the headings (a line set larger or bold), then as a paragraph of its own,
// then as the start of one. A contents page that lists the titles in the body
// type is therefore passed over; an entry whose title is nowhere in the text
// starts no chapter.
class PdfOutline final
{
public:
    struct Entry
    {
        QString title;
        int depth = 1;
    };

    // The outline's entries down to `maxDepth` (1: the top level), in reading order.
    static std::vector<Entry> entries(const poppler::document& document, int maxDepth);

    // The entries found among the paragraphs [from, to).
    static std::vector<PdfChapterMark> place(const std::vector<Entry>& entries,
        const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to);

    // Without an outline: headings set in the largest sizes that head more than
    // one part, down to `level` sizes; a heading over several lines or
    // paragraphs (a number, then a name) starts one chapter.
    static std::vector<PdfChapterMark> fromHeadings(
        const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to, int level);

    // Letters and digits only, case folded: how titles are compared.
    static QString folded(const QString& text);
};
