#include "bookimport/PdfNotes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isMarkerText(const QString& text)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u','; });
    const bool signs = std::all_of(text.begin(), text.end(), [](QChar c) { return u"*†‡§¶"_s.contains(c); });
    return digits || signs;
}

bool smaller(double size, double bodySize)
{
    return size < bodySize * 0.9;
}

// The foot of one column segment: lines set smaller than the body text, under
// a gap or starting with a number, in the lower half of the page.
void markColumnFoot(PdfPage& page, const std::vector<std::size_t>& segment, double bodySize)
{
    std::size_t first = segment.size();
    while (first > 0 && smaller(page.lines[segment[first - 1]].size, bodySize))
        --first;
    if (first == segment.size() || first == 0)
        return; // no small lines at the foot, or nothing but small lines (a page set small)
    const PdfLine& above = page.lines[segment[first - 1]];
    const PdfLine& top = page.lines[segment[first]];
    if (top.box.top() < page.rect.center().y())
        return;
    const bool gap = top.box.top() - above.box.bottom() > 0.6 * bodySize;
    const bool numbered
        = !top.words.empty() && (isMarkerText(top.words.front().text) || top.words.front().text[0].isDigit());
    if (!gap && !numbered)
        return;
    for (std::size_t k = first; k < segment.size(); ++k)
        page.lines[segment[k]].role = PdfLineRole::Note;
}

// The page's note lines as notes: one starts at a line led by a mark; lines
// before the first mark go on the note the page before ended with.
void collectNotes(PdfPage& page, PdfPageNote* continued)
{
    for (const PdfLine& line : page.lines) {
        if (line.role != PdfLineRole::Note || line.words.empty())
            continue;
        if (isMarkerText(line.words.front().text) && line.words.size() > 1) {
            page.notes.push_back(PdfPageNote {line.words.front().text, {line.text(1)}});
            continue;
        }
        PdfPageNote* note = page.notes.empty() ? continued : &page.notes.back();
        if (note)
            note->lines.push_back(line.text());
    }
}

} // namespace

void PdfNotes::mark(std::vector<PdfPage>& pages, double bodySize)
{
    PdfPageNote* last = nullptr; // the note the page before ended with
    for (PdfPage& page : pages) {
        std::vector<std::size_t> segment;
        for (std::size_t i = 0; i <= page.lines.size(); ++i) {
            const bool end = i == page.lines.size()
                || (!segment.empty() && page.lines[i].column != page.lines[segment.back()].column);
            if (end && !segment.empty()) {
                markColumnFoot(page, segment, bodySize);
                segment.clear();
            }
            if (i < page.lines.size() && page.lines[i].isText())
                segment.push_back(i);
        }
        for (PdfLine& line : page.lines) {
            if (line.isText())
                dropMarkers(line);
        }
        collectNotes(page, last);
        // Only a note cut off at the foot of the page just before goes on.
        last = page.notes.empty() ? nullptr : &page.notes.back();
    }
}

void PdfNotes::dropMarkers(PdfLine& line)
{
    // The baseline of the line's own text: the lowest foot among its full-size words.
    double baseline = 0;
    for (const PdfWord& word : line.words) {
        if (!smaller(word.size, line.size))
            baseline = std::max(baseline, word.box.bottom());
    }
    if (baseline == 0)
        return;
    std::vector<PdfWord> kept;
    kept.reserve(line.words.size());
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        PdfWord& word = line.words[i];
        const bool raised = word.box.bottom() < baseline - 0.15 * line.size;
        if (!kept.empty() && smaller(word.size, line.size * 0.9) && raised && isMarkerText(word.text)) {
            // No space before the punctuation that followed the marker.
            const bool punctuation = i + 1 < line.words.size() && line.words[i + 1].text.front().isPunct()
                && !u"(\u201C\u2018\"'"_s.contains(line.words[i + 1].text.front());
            kept.back().spaceAfter = word.spaceAfter && !punctuation;
            line.noteMarks.push_back(word.text);
            continue;
        }
        kept.push_back(std::move(word));
    }
    line.words = std::move(kept);
}
