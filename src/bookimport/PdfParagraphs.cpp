/*
 * Groups the text lines of all pages into paragraphs and headings, with each page's foot notes
 * attached to them. make first measures the usual line gap over every page, then feeds the pages
 * in order to ParagraphMaker. For each text line, ParagraphMaker compares the line with the
 * previous one, whether that is in the same column segment, another segment or the previous page.
 * It starts a paragraph or appends to the open one, and closes the last paragraph in take.
 * bodySize supplies the body font size and weight that the thresholds are measured against.
 */
#include "bookimport/PdfParagraphs.h"

#include "bookimport/PdfHyphenation.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Closing quotes and brackets are skipped first, so `end."` and `(see above.)` both count as
// ending a sentence; an empty string or one made only of closing marks does not.
bool endsSentence(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && u"\"'\u201D\u2019\u00BB)]"_s.contains(text[end - 1]))
        --end;
    return end > 0 && u".!?:"_s.contains(text[end - 1]);
}

// Where the text of one column segment starts and ends.
struct Shape
{
    double left = 0;
    double right = 0;
};

// Per column segment, `right` is the farthest right edge of the body-size lines, or of the first
// line of any size if none has been seen yet. `left` is the most frequent rounded left edge: with
// 10 lines at 72 and 3 indented at 90, left is 72; ties go to the smaller edge.
std::map<int, Shape> shapesOf(const PdfPage& page, double bodySize)
{
    std::map<int, std::map<long, int>> lefts;
    std::map<int, Shape> shapes;
    for (const PdfLine& line : page.lines) {
        if (!line.isText())
            continue;
        Shape& shape = shapes[line.column];
        if (std::abs(line.size - bodySize) < 0.6 || shape.right == 0)
            shape.right = std::max(shape.right, line.box.right());
        ++lefts[line.column][std::lround(line.box.left())];
    }
    for (auto& [column, shape] : shapes) {
        const auto& counts = lefts[column];
        shape.left = double(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    }
    return shapes;
}

// The usual space between the lines of a paragraph.
double lineGap(const std::vector<PdfPage>& pages, double bodySize)
{
    // Median of the gaps between neighbouring body-size lines in one column; overlaps down to
    // minus one body size count, while gaps of two body sizes or more (headings, breaks) are
    // ignored.
    std::vector<double> gaps;
    for (const PdfPage& page : pages) {
        for (std::size_t i = 1; i < page.lines.size(); ++i) {
            const PdfLine& above = page.lines[i - 1];
            const PdfLine& line = page.lines[i];
            const double gap = line.box.top() - above.box.bottom();
            if (line.column == above.column && std::abs(line.size - bodySize) < 0.6 && gap >= -bodySize
                && gap < 2 * bodySize)
                gaps.push_back(gap);
        }
    }
    // With no such pairs, a gap of a fifth of the body size is assumed; for an even count the
    // upper of the two middle gaps is taken.
    if (gaps.empty())
        return 0.2 * bodySize;
    std::nth_element(gaps.begin(), gaps.begin() + qsizetype(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

class ParagraphMaker
{
public:
    // A paragraph break needs a clearly wider gap: line gap 2 and body 10 give max(3.6, 6) = 6.
    ParagraphMaker(double bodySize, bool bodyBold, double gap, const PdfHyphenation& hyphenation)
        : m_bodySize(bodySize)
        , m_bodyBold(bodyBold)
        , m_paragraphGap(std::max(gap * 1.8, gap + 0.4 * bodySize))
        , m_hyphenation(hyphenation)
    {
    }

    // m_previous points into the caller's pages, which must stay alive and unchanged between
    // calls, since the first line of the next page is compared with it.
    void addPage(const PdfPage& page)
    {
        const std::map<int, Shape> shapes = shapesOf(page, m_bodySize);
        std::vector<bool> placed(page.notes.size(), false);
        for (const PdfLine& line : page.lines) {
            if (!line.isText() || line.words.empty())
                continue;
            // Every text line has a shape, because shapesOf is built from the same text lines, so
            // `at` cannot throw.
            const Shape& shape = shapes.at(line.column);
            if (!m_previous || startsParagraph(line, page.index, shape))
                startParagraph(line, page.index);
            else
                continueParagraph(line);
            m_previous = &line;
            m_previousPage = page.index;
            m_previousShape = shape;
            // Each marker takes the first unplaced note with that mark, so two "1" markers on a
            // page take the two "1" notes in order.
            for (const QString& mark : line.noteMarks) {
                for (std::size_t i = 0; i < page.notes.size(); ++i) {
                    if (!placed[i] && page.notes[i].mark == mark) {
                        placed[i] = true;
                        m_current.notes.push_back(noteText(page.notes[i]));
                        break;
                    }
                }
            }
        }
        // Notes that no marker claimed go to the paragraph still open at the page's end.
        for (std::size_t i = 0; i < page.notes.size(); ++i) {
            if (!placed[i])
                m_current.notes.push_back(noteText(page.notes[i]));
        }
    }

    std::vector<PdfParagraph> take()
    {
        finish();
        return std::move(m_paragraphs);
    }

private:
    bool startsParagraph(const PdfLine& line, int page, const Shape& shape) const
    {
        const PdfLine& above = *m_previous;
        if (above.bold != line.bold || std::abs(above.size - line.size) > 0.6)
            return true;
        const double em = line.size;
        const QString aboveText = above.words.back().text;
        if (page == m_previousPage && line.column == above.column) {
            // The allowed gap grows with the font: a 12-point line over a 10-point body needs 1.2
            // times the paragraph gap.
            if (line.box.top() - above.box.bottom() > m_paragraphGap * std::max(1.0, line.size / m_bodySize))
                return true;
            // An indented first line; a heading's lines are centred as they come.
            if (line.box.left() > above.box.left() + 0.8 * em && line.size < m_bodySize * 1.15)
                return true;
            // A line ending more than 3 em short of its column's right edge, and ending a
            // sentence, closes its paragraph.
            return above.box.right() < shape.right - 3 * em && endsSentence(aboveText);
        }
        // Over a column's or a page's end: mid-sentence text goes on; a full
        // line ending a sentence goes on unless the next one is indented.
        if (!endsSentence(aboveText))
            return false;
        // Judged against the previous line's own column segment, because the new line may be in
        // another segment or on another page.
        const bool full = above.box.right() >= m_previousShape.right - 3 * em;
        return !full || line.box.left() > shape.left + 0.8 * em;
    }

    // A note's lines as one paragraph.
    QString noteText(const PdfPageNote& note) const
    {
        // When a line has no space, `left(-1)` and the empty `mid` make the whole line its first
        // word and leave no rest.
        QString text;
        for (const QString& line : note.lines) {
            const qsizetype space = line.indexOf(u' ');
            const QString first = line.left(space);
            if (!text.isEmpty() && PdfHyphenation::endsWithHyphen(text) && !first.isEmpty()
                && first.front().isLetter()) {
                const qsizetype cut = text.lastIndexOf(u' ') + 1;
                const QString head = text.mid(cut);
                text.truncate(cut);
                text += m_hyphenation.join(head, first) + (space < 0 ? QString() : line.mid(space));
                continue;
            }
            text += (text.isEmpty() ? QString() : u" "_s) + line;
        }
        return text;
    }

    // A page's unmarked notes can arrive before any text; they are carried into the paragraph that
    // starts here.
    void startParagraph(const PdfLine& line, int page)
    {
        // Notes of a page read before its first paragraph stay with it.
        std::vector<QString> notes;
        if (m_current.text.isEmpty())
            notes = std::move(m_current.notes);
        finish();
        // `heading` is settled later, in finish, once the line count is known.
        m_current = PdfParagraph {line.text(), line.size, false, page, std::move(notes)};
        m_currentBold = line.bold;
        m_lines = 1;
    }

    void continueParagraph(const PdfLine& line)
    {
        ++m_lines;
        QString& text = m_current.text;
        const QString& first = line.words.front().text;
        // The hyphenated last word is cut off and replaced by its join with the first word of this
        // line; the rest follows with a space only if poppler put one after that word.
        if (PdfHyphenation::endsWithHyphen(text) && first.front().isLetter()) {
            const qsizetype cut = text.lastIndexOf(u' ') + 1;
            const QString head = text.mid(cut);
            text.truncate(cut);
            text += m_hyphenation.join(head, first);
            const QString rest = line.text(1);
            if (!rest.isEmpty())
                text += (line.words.front().spaceAfter ? u" "_s : QString()) + rest;
            return;
        }
        // Text after an em dash is appended without a space.
        if (!text.endsWith(QChar(0x2014)))
            text += u' ';
        text += line.text();
    }

    void finish()
    {
        if (m_current.text.isEmpty())
            return;
        // Words are counted from spaces, so "A Short Title" counts 3.
        const int words = int(m_current.text.count(u' ')) + 1;
        // A heading is either set at 1.15 times the body size or larger, or bold in a non-bold
        // body with at most 12 words on at most 2 lines.
        m_current.heading
            = m_current.size >= m_bodySize * 1.15 || (m_currentBold && !m_bodyBold && words <= 12 && m_lines <= 2);
        m_paragraphs.push_back(std::move(m_current));
        m_current = PdfParagraph();
    }

    double m_bodySize;
    bool m_bodyBold;
    double m_paragraphGap;
    const PdfHyphenation& m_hyphenation;
    std::vector<PdfParagraph> m_paragraphs;
    PdfParagraph m_current;
    bool m_currentBold = false;
    int m_lines = 0;
    const PdfLine* m_previous = nullptr;
    int m_previousPage = -1;
    Shape m_previousShape;
};

} // namespace

std::vector<PdfParagraph> PdfParagraphs::make(
    const std::vector<PdfPage>& pages, double bodySize, bool bodyBold, const PdfHyphenation& hyphenation)
{
    ParagraphMaker maker(bodySize, bodyBold, lineGap(pages, bodySize), hyphenation);
    for (const PdfPage& page : pages)
        maker.addPage(page);
    return maker.take();
}

// Counts every line whatever its role, weighing sizes by letters: 10.3 rounds to 10.5. With no
// words the result is 10 and not bold; ties go to the smallest size.
double PdfParagraphs::bodySize(const std::vector<PdfPage>& pages, bool* bold)
{
    std::map<double, std::pair<qsizetype, qsizetype>> letters; // by size: all, bold
    for (const PdfPage& page : pages) {
        for (const PdfLine& line : page.lines) {
            for (const PdfWord& word : line.words) {
                auto& [all, inBold] = letters[std::round(word.size * 2) / 2];
                all += word.text.size();
                inBold += word.bold ? word.text.size() : 0;
            }
        }
    }
    if (letters.empty()) {
        if (bold)
            *bold = false;
        return 10;
    }
    const auto most = std::max_element(
        letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    if (bold)
        *bold = most->second.second * 2 > most->second.first;
    return most->first;
}
