#pragma once

#include "bookimport/PdfPageText.h"

#include <vector>

// Takes the notes out of the reading: the small raised numbers (or *, †, ‡, §)
// after a word that point to a note, and the lines at the foot of a column
// set smaller than the body text below a gap (or starting with a note's
// number): footnotes, and notice boxes such as a paper's copyright notice.
// The footnotes are kept aside as the pages' notes, each with its mark, for
// reading at the end of a chapter when asked for; a note running over to the
// next page's foot is one note. A notice (no mark, no note before it) is not
// a note.
class PdfNotes final
{
public:
    static void mark(std::vector<PdfPage>& pages, double bodySize);

    // Takes the note markers out of a line of text, into its noteMarks.
    static void dropMarkers(PdfLine& line);
};
