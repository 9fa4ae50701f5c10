/*
 * Turns one page's words into lines. read fetches the words from the text layer (which also fills
 * the page), drops columns of line numbers, and puts the words of side-by-side columns one column
 * after the other. It then groups them into lines. makeLines joins a word only to the line built
 * just before it, so the column order must be settled before it runs. Each line gets its dominant
 * font size, whether it is bold, and a column-segment number that later passes group lines by.
 */
#include "bookimport/PdfPageText.h"

#include "bookimport/PdfTextLayer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// At most five digits, so toInt on the text cannot overflow.
bool isNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// This is negative when the boxes do not overlap vertically.
double verticalOverlap(const QRectF& a, const QRectF& b)
{
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
}

// Whether numbers read top to bottom rise by one step most of the time, as
// line numbers do (every line, or every fifth).
bool risesSteadily(std::vector<std::pair<double, int>> byHeight)
{
    // The vector is taken by value, so sorting by top leaves the caller's copy alone. Any step
    // that is zero or falls rejects the whole column.
    std::sort(byHeight.begin(), byHeight.end());
    std::map<int, int> steps;
    for (std::size_t i = 1; i < byHeight.size(); ++i) {
        const int step = byHeight[i].second - byHeight[i - 1].second;
        if (step <= 0)
            return false;
        ++steps[step];
    }
    int common = 0;
    for (const auto& [step, count] : steps)
        common = std::max(common, count);
    // Three quarters of the steps must share one size. For example, 5, 10, 15, 20, 22 gives steps
    // 5, 5, 5, 2; the count 3 × 4 = 12 is at least 4 × 3, so it passes.
    return common * 4 >= int(byHeight.size() - 1) * 3;
}

// Where a gutter runs down the text between two columns, judged by the words
// below `from`: a run across the text's middle half that next to no word
// crosses, with words on either side of it.
std::optional<double> findGutter(const std::vector<PdfWord>& words, const QRectF& text, double from)
{
    // cover counts, for each whole point across the text box, how many words below `from` cross
    // it.
    const int width = int(text.width()) + 1;
    std::vector<int> cover(std::size_t(width), 0);
    for (const PdfWord& word : words) {
        if (word.box.top() < from)
            continue;
        const int to = std::min(width, int(word.box.right() - text.left()));
        for (int x = std::max(0, int(word.box.left() - text.left())); x < to; ++x)
            ++cover[std::size_t(x)];
    }
    // A gutter may be crossed by one word, plus one more for each 300 words: 600 words allow 3.
    const int allowed = 1 + int(words.size() / 300);
    int best = 0;
    int bestFrom = 0;
    for (int x = width / 4; x < width * 3 / 4; ++x) {
        int run = 0;
        while (x + run < width && cover[std::size_t(x + run)] <= allowed)
            ++run;
        // A run counts only when the point before it is covered and it stops before the text's
        // right edge. Skipping by the run moves the scan past it.
        const bool bounded = cover[std::size_t(x - 1)] > allowed && x + run < width;
        if (bounded && run > best) {
            best = run;
            bestFrom = x;
        }
        x += run;
    }
    if (best < 4)
        return std::nullopt;
    // This returns the middle of the widest run. For example, text starting at 50 and a run 20
    // wide from 200 give 260.
    return text.left() + bestFrom + best / 2.0;
}

// A line set letter-spaced ("T i t l e") comes as one word a letter: the
// letters closer than the narrowest gap and a space make one word.
void joinSpacedLetters(PdfLine& line)
{
    // The line needs at least 4 words, and at least three fifths of them must be single letters: 6
    // of 10.
    const auto single = std::count_if(
        line.words.begin(), line.words.end(), [](const PdfWord& word) { return word.text.size() == 1; });
    if (line.words.size() < 4 || single * 5 < qsizetype(line.words.size()) * 3)
        return;
    double narrowest = line.box.width();
    for (std::size_t i = 1; i < line.words.size(); ++i)
        narrowest = std::min(narrowest, line.words[i].box.left() - line.words[i - 1].box.right());
    std::vector<PdfWord> words;
    for (PdfWord& word : line.words) {
        // Letters inside a spaced word sit closer than the gaps between words. For example, with a
        // narrowest gap of 2 and size 10, gaps under 4.5 merge.
        if (!words.empty() && word.box.left() - words.back().box.right() < narrowest + 0.25 * word.size) {
            words.back().text += word.text;
            words.back().box |= word.box;
            words.back().spaceAfter = word.spaceAfter;
            continue;
        }
        words.push_back(std::move(word));
    }
    line.words = std::move(words);
}

} // namespace

// A space goes only between words, never after the last one. A fromWord past the end gives an
// empty string.
QString PdfLine::text(std::size_t fromWord) const
{
    QString text;
    for (std::size_t i = fromWord; i < words.size(); ++i) {
        text += words[i].text;
        if (words[i].spaceAfter && i + 1 < words.size())
            text += u' ';
    }
    return text;
}

std::optional<PdfPage> PdfPageText::read(const PdfTextLayer& layer, int index)
{
    PdfPage result;
    result.index = index;
    std::optional<std::vector<PdfWord>> words = layer.words(index, result);
    // The page is absent when the layer yields no words.
    if (!words)
        return std::nullopt;
    dropLineNumbers(*words);
    orderColumns(*words);
    result.lines = makeLines(std::move(*words));
    return result;
}

void PdfPageText::orderColumns(std::vector<PdfWord>& words)
{
    // Under 40 words a page is never split; this also ends the recursion.
    if (words.size() < 40)
        return;
    QRectF text = words.front().box;
    for (const PdfWord& word : words)
        text |= word.box;
    // The search first looks below the top third, so a full-width title or abstract does not hide
    // the gutter. It falls back to the whole text.
    std::optional<double> gutter = findGutter(words, text, text.top() + text.height() / 3);
    if (!gutter)
        gutter = findGutter(words, text, text.top());
    if (!gutter)
        return;
    // A row with a word across the gutter spans both columns, all of it.
    std::vector<std::pair<double, double>> spanningRows;
    for (const PdfWord& word : words) {
        // A row with a word across the gutter spans both columns. All words whose vertical middle
        // lies inside such a row count as spanning.
        if (word.box.left() < *gutter && word.box.right() > *gutter)
            spanningRows.emplace_back(word.box.top(), word.box.bottom());
    }
    const auto spans = [&](const PdfWord& word) {
        const double middle = word.box.center().y();
        return std::any_of(spanningRows.begin(), spanningRows.end(),
            [&](const auto& row) { return middle > row.first && middle < row.second; });
    };
    // columnTop is the top of the highest word that does not span. Spanning words above it go
    // before the columns, and the rest go after.
    double columnTop = std::numeric_limits<double>::max();
    std::size_t inFirst = 0;
    std::size_t inSecond = 0;
    std::vector<char> spanning(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        spanning[i] = spans(words[i]);
        if (spanning[i])
            continue;
        inFirst += words[i].box.right() <= *gutter;
        inSecond += words[i].box.left() >= *gutter;
        columnTop = std::min(columnTop, words[i].box.top());
    }
    if (inFirst < 8 || inSecond < 8)
        return; // a word or two beside the text, not a column
    std::vector<PdfWord> before, first, second, after;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PdfWord& word = words[i];
        if (spanning[i])
            (word.box.top() < columnTop ? before : after).push_back(std::move(word));
        else
            (word.box.right() <= *gutter ? first : second).push_back(std::move(word));
    }
    // Either side may hold columns of its own (three or more to a page).
    orderColumns(first);
    orderColumns(second);
    words.clear();
    // The page reads as: spanning words above, the first column, the second column, then the
    // spanning words below.
    for (auto* part : {&before, &first, &second, &after})
        std::move(part->begin(), part->end(), std::back_inserter(words));
}

void PdfPageText::dropLineNumbers(std::vector<PdfWord>& words)
{
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (isNumber(words[i].text))
            numbers.push_back(i);
    }
    if (numbers.size() < 5)
        return;
    std::set<std::size_t> dropped;
    // Numbers set flush right (left of the text) or flush left (right of it).
    for (const bool rightEdge : {true, false}) {
        const auto edge = [&](std::size_t i) {
            return rightEdge ? words[i].box.right() : words[i].box.left();
        };
        std::vector<std::size_t> sorted = numbers;
        std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return edge(a) < edge(b); });
        std::size_t from = 0;
        while (from < sorted.size()) {
            std::size_t to = from + 1;
            while (to < sorted.size() && edge(sorted[to]) - edge(sorted[from]) < 2.0)
                ++to;
            // A group needs five numbers rising steadily down the page before it is dropped.
            if (to - from >= 5) {
                std::vector<std::pair<double, int>> column;
                for (std::size_t k = from; k < to; ++k)
                    column.emplace_back(words[sorted[k]].box.top(), words[sorted[k]].text.toInt());
                if (risesSteadily(column))
                    dropped.insert(sorted.begin() + qsizetype(from), sorted.begin() + qsizetype(to));
            }
            from = to;
        }
    }
    if (dropped.empty())
        return;
    std::vector<PdfWord> kept;
    kept.reserve(words.size() - dropped.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!dropped.contains(i))
            kept.push_back(std::move(words[i]));
    }
    words = std::move(kept);
}

std::vector<PdfLine> PdfPageText::makeLines(std::vector<PdfWord> words)
{
    std::vector<PdfLine> lines;
    for (PdfWord& word : words) {
        bool sameLine = false;
        if (!lines.empty()) {
            const PdfLine& line = lines.back();
            const PdfWord& last = line.words.back();
            const double height = std::min(word.box.height(), line.box.height());
            const double em = std::max(word.size, last.size);
            // A word joins the last line if it overlaps the line's box vertically by 40% of the
            // smaller height. It must also start between half an em left of the last word's right
            // edge and 3 em to its right. For example, with em 10, the gap may run from -5 to 30.
            sameLine = verticalOverlap(word.box, line.box) >= 0.4 * height
                && word.box.left() >= last.box.right() - 0.5 * em && word.box.left() - last.box.right() <= 3 * em;
        }
        if (!sameLine) {
            lines.emplace_back();
            lines.back().box = word.box;
        } else if (PdfWord& last = lines.back().words.back(); !last.spaceAfter) {
            // Poppler ends its own lines without a space: a number set apart
            // from a heading ("1.1  The Duchess") is still a word of its own.
            last.spaceAfter = word.box.left() - last.box.right() > 0.2 * std::max(word.size, last.size);
        }
        lines.back().box |= word.box;
        lines.back().words.push_back(std::move(word));
    }
    for (PdfLine& line : lines)
        joinSpacedLetters(line);
    int column = 0;
    QRectF segment;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PdfLine& line = lines[i];
        // The line's size is the half-point size carrying the most letters: 10.3 rounds to 10.5.
        // On a tie, the smaller size wins, since the map is ascending and max_element keeps the
        // first maximum. Every line holds at least one word, so the result is never the map's end.
        std::map<double, int> sizes; // letters by font size
        // A line is bold only if each of its words is.
        bool bold = true;
        for (const PdfWord& word : line.words) {
            sizes[std::round(word.size * 2) / 2] += int(word.text.size());
            bold = bold && word.bold;
        }
        line.size = std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
        line.bold = bold;
        // A column segment goes on while lines lie under one another.
        if (i > 0) {
            // A segment goes on while each line starts no more than a point above the previous one
            // and overlaps the segment so far horizontally. Otherwise the column number rises, so
            // a column resumed after a full-width line gets a new number.
            const bool below = line.box.top() >= lines[i - 1].box.top() - 1.0;
            const bool overlaps
                = std::min(line.box.right(), segment.right()) > std::max(line.box.left(), segment.left());
            if (!below || !overlaps) {
                ++column;
                segment = QRectF();
            }
        }
        // A default QRectF is null, so the first line of a segment starts its box afresh.
        segment = segment.isNull() ? line.box : (segment | line.box);
        line.column = column;
    }
    return lines;
}
