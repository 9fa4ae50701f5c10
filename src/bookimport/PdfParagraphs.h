#pragma once

#include "bookimport/PdfPageText.h"

#include <QString>

#include <vector>

class PdfHyphenation;

// A paragraph or heading of a PDF's text, in reading order.
struct PdfParagraph
{
    QString text;
    double size = 0;
    bool heading = false;
    int page = 0;
    std::vector<QString> notes; // the notes it refers to (or that stood at the foot of its page)
};

// Makes paragraphs of the lines that are read (PdfLineRole::Text), in reading
// order. A paragraph ends at a gap wider than the text's line spacing, before
// a line indented against the one above it, after a short line ending a
// sentence, and where the font size or weight changes; it goes on over a
// column's or page's end unless the next line starts one. Words broken over a
// line end are joined as PdfHyphenation says. A page's notes go to the
// paragraph whose marker leads to them; a note no marker leads to, to the
// paragraph the page ends in.
class PdfParagraphs final
{
public:
    static std::vector<PdfParagraph> make(
        const std::vector<PdfPage>& pages, double bodySize, bool bodyBold, const PdfHyphenation& hyphenation);

    // The font size most of the text's letters are set in.
    static double bodySize(const std::vector<PdfPage>& pages, bool* bold = nullptr);
};
