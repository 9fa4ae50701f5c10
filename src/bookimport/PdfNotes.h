#pragma once

#include "bookimport/PdfPageText.h"

#include <vector>

// Takes the notes out of the reading: the small raised numbers (or *, †, ‡, §)
// after a word that point to a note, and the lines at the foot of a column
// set smaller than the body text below a gap (or starting with a note's
// number): footnotes, and notice boxes such as a paper's copyright notice.
class PdfNotes final
{
public:
    static void mark(std::vector<PdfPage>& pages, double bodySize);

    // Drops the note markers from a line of text.
    static void dropMarkers(PdfLine& line);
};
