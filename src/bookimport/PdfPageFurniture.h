#pragma once

#include "bookimport/PdfPageText.h"

#include <QString>

#include <vector>

// Finds what the page layout repeats on every page and a listener must not
// hear: running heads and feet, page numbers, printers' slug lines and proof
// stamps, crop marks drawn as glyphs. Everything is found by the layout:
//  - a line in the top or bottom band of a page that comes again (numbers
//    masked) in that band of two other pages, or shares most of its text with
//    them (a head whose section name changes), with the lines pressed against
//    it in its band;
//  - a line that comes again, numbers masked, at the same place on half the
//    pages or more, wherever that is (a stamp, a slug line in the margin);
//  - a line of signs without a letter or digit (crop marks, ornaments).
// Lines set larger than the body text are never furniture: a chapter's
// heading repeats its "Chapter N" at the same place on every opening page.
class PdfPageFurniture final
{
public:
    static constexpr double kBand = 0.12; // of the page's height, at its top and at its foot

    static void mark(std::vector<PdfPage>& pages, double bodySize);

    // A line's text as compared across pages: case folded, each run of digits
    // (and a short line's Roman numerals) one '#', blanks collapsed.
    static QString masked(const QString& text);
    // Whether two masked lines are one repeated line: equal, or sharing a
    // start or an end that is most of the longer.
    static bool similar(const QString& a, const QString& b);
};
