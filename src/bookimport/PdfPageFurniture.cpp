/*
 * Marks the lines of a run of pages that the layout repeats, by setting their role to Furniture.
 * FurnitureFinder works in three passes that must run in this order. First it marks lines with no
 * letter or digit, and files each remaining line in a page's top or foot band that is not larger
 * than the body text, under its masked text and band, with the pages it occurs on. Then, page by
 * page, it marks a filed line that repeats often or on nearby pages, and spreads the mark to lines
 * pressed against it. Last, markStamps counts only lines still marked Text.
 */
#include "bookimport/PdfPageFurniture.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

enum class Band { None, Top, Foot };

// Top is tested first, so a line reaching into both bands counts as Top. For example, on a page
// 800 high the bands are 96 deep (0.12 × 800).
Band bandOf(const PdfLine& line, const QRectF& page)
{
    if (line.box.top() < page.top() + PdfPageFurniture::kBand * page.height())
        return Band::Top;
    if (line.box.bottom() > page.bottom() - PdfPageFurniture::kBand * page.height())
        return Band::Foot;
    return Band::None;
}

bool hasLetterOrDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// One filed line: its index into its page's lines, its band, and its masked text.
struct BandLine
{
    std::size_t line;
    Band band;
    QString key;
};

// Other pages this close are compared line by line; farther ones only by equal keys.
constexpr int kNearPages = 8;

// m_bands holds each page's filed lines, indexed like pages. m_keyPages maps a band-prefixed
// masked text to the set of page indices carrying it.
class FurnitureFinder
{
public:
    FurnitureFinder(std::vector<PdfPage>& pages, double bodySize)
        : m_pages(pages)
        , m_bodySize(bodySize)
        , m_bands(pages.size())
    {
    }

    void run()
    {
        collect();
        for (std::size_t p = 0; p < m_pages.size(); ++p) {
            for (const BandLine& candidate : m_bands[p]) {
                if (repeats(p, candidate))
                    m_pages[p].lines[candidate.line].role = PdfLineRole::Furniture;
            }
            spreadToNeighbours(p);
        }
        markStamps();
    }

private:
    // This allows a little over the body size. For example, body text of 10 lets lines up to 11.1
    // through.
    bool mayBeFurniture(const PdfLine& line) const { return line.size <= m_bodySize * 1.1 + 0.1; }

    void collect()
    {
        for (std::size_t p = 0; p < m_pages.size(); ++p) {
            PdfPage& page = m_pages[p];
            for (std::size_t i = 0; i < page.lines.size(); ++i) {
                PdfLine& line = page.lines[i];
                const QString text = line.text();
                // A line with no letter or digit is furniture wherever it stands and whatever its
                // size, and is not filed.
                if (!hasLetterOrDigit(text)) {
                    line.role = PdfLineRole::Furniture;
                    continue;
                }
                const Band band = bandOf(line, page.rect);
                if (band == Band::None || !mayBeFurniture(line))
                    continue;
                const QString key = PdfPageFurniture::masked(text);
                m_bands[p].push_back(BandLine {i, band, key});
                // The band prefix keeps the same text at the top and at the foot as two separate
                // keys.
                m_keyPages[keyOf(band, key)].insert(int(p));
            }
        }
    }

    static QString keyOf(Band band, const QString& key) { return (band == Band::Top ? u"t:"_s : u"f:"_s) + key; }

    bool repeats(std::size_t p, const BandLine& candidate)
    {
        // The same line on a fifth of the pages anywhere, or on two pages close by: a
        // book's text that happens to repeat (a refrain, a book set twice) is seldom both.
        const QSet<int>& everywhere = m_keyPages[keyOf(candidate.band, candidate.key)];
        // The page set includes p itself. With 100 pages the threshold is 20 pages; with fewer
        // than 15 pages it is 3.
        if (everywhere.size() >= std::max<qsizetype>(3, qsizetype(m_pages.size() / 5)))
            return true;
        QSet<int> pages;
        // The window is up to eight pages on each side, clipped to the book. The search stops as
        // soon as two other pages are found.
        const std::size_t from = p > kNearPages ? p - kNearPages : 0;
        const std::size_t to = std::min(m_pages.size(), p + kNearPages + 1);
        for (std::size_t q = from; q < to && pages.size() < 2; ++q) {
            if (q == p)
                continue;
            // An equal key on page q needs no similarity check against q's lines.
            if (everywhere.contains(int(q))) {
                pages.insert(int(q));
                continue;
            }
            for (const BandLine& other : m_bands[q]) {
                if (other.band == candidate.band && PdfPageFurniture::similar(candidate.key, other.key)) {
                    pages.insert(int(q));
                    break;
                }
            }
        }
        return pages.size() >= 2;
    }

    // A head set over two lines: the line pressed against a running head in its band goes with it.
    void spreadToNeighbours(std::size_t p)
    {
        PdfPage& page = m_pages[p];
        bool changed = true;
        // The pass repeats until nothing changes, so a third line pressed against a newly marked
        // second line is caught too.
        while (changed) {
            changed = false;
            for (const BandLine& candidate : m_bands[p]) {
                PdfLine& line = page.lines[candidate.line];
                if (line.role != PdfLineRole::Text)
                    continue;
                for (const BandLine& other : m_bands[p]) {
                    const PdfLine& furniture = page.lines[other.line];
                    if (furniture.role != PdfLineRole::Furniture || other.band != candidate.band
                        || std::abs(furniture.size - line.size) > 0.6)
                        continue;
                    // This is the distance between the two boxes whichever one lies above; it is
                    // negative when they overlap.
                    const double gap
                        = std::max(line.box.top() - furniture.box.bottom(), furniture.box.top() - line.box.bottom());
                    if (gap < 0.5 * line.size) {
                        line.role = PdfLineRole::Furniture;
                        changed = true;
                        break;
                    }
                }
            }
        }
    }

    // Lines at one place on half the pages or more: stamps, slug lines in a margin.
    void markStamps()
    {
        // Fewer than three pages make no stamp pass.
        if (m_pages.size() < 3)
            return;
        // Each line's place is worked out once: masking every line of a long book is not cheap.
        QHash<QString, QSet<int>> places;
        std::vector<std::vector<QString>> linePlaces(m_pages.size());
        for (std::size_t p = 0; p < m_pages.size(); ++p) {
            for (const PdfLine& line : m_pages[p].lines) {
                if (line.role != PdfLineRole::Text) {
                    // Non-Text lines get an empty entry, so linePlaces[p][i] stays aligned with
                    // lines[i].
                    linePlaces[p].emplace_back();
                    continue;
                }
                // The place is the masked text plus the left and top edges in 4-point cells. For
                // example, left 101 and top 50 give "@25,13".
                QString place = PdfPageFurniture::masked(line.text()) + u'@'
                    + QString::number(std::lround(line.box.left() / 4)) + u','
                    + QString::number(std::lround(line.box.top() / 4));
                places[place].insert(int(p));
                linePlaces[p].push_back(std::move(place));
            }
        }
        // Half rounds up: 5 pages need 3.
        const qsizetype half = qsizetype((m_pages.size() + 1) / 2);
        for (std::size_t p = 0; p < m_pages.size(); ++p) {
            std::vector<PdfLine>& lines = m_pages[p].lines;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].role == PdfLineRole::Text && places.value(linePlaces[p][i]).size() >= half)
                    lines[i].role = PdfLineRole::Furniture;
            }
        }
    }

    std::vector<PdfPage>& m_pages;
    double m_bodySize;
    std::vector<std::vector<BandLine>> m_bands;
    QHash<QString, QSet<int>> m_keyPages;
};

} // namespace

void PdfPageFurniture::mark(std::vector<PdfPage>& pages, double bodySize)
{
    FurnitureFinder(pages, bodySize).run();
}

// For example, "Page 12" gives "page #", and the four-word line "The Queen iv." gives "the queen
// #". The Roman test applies only to lines of four words or fewer.
QString PdfPageFurniture::masked(const QString& text)
{
    static const QRegularExpression digits(u"\\d+"_s);
    static const QRegularExpression roman(u"^[ivxlcdm]+\\.?$"_s);
    // SkipEmptyParts leaves no empty word, so word.front() below always has a character.
    QStringList words = text.toLower().simplified().split(u' ', Qt::SkipEmptyParts);
    const bool shortLine = words.size() <= 4;
    // The expressions only where they may match: most words hold no digit.
    for (QString& word : words) {
        // Each run of digits becomes one '#', wherever it stands in the word: "a1b22" gives
        // "a#b#".
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
            word.replace(digits, u"#"_s);
        if (shortLine && QStringView(u"ivxlcdm").contains(word.front()) && roman.match(word).hasMatch())
            word = u"#"_s;
    }
    return words.join(u' ');
}

// The common start and the common end are each counted separately, up to the shorter length. The
// longer of the two must be at least three fifths of the longer string. For example, with a
// 20-letter string, 12 matching letters pass (60 ≥ 60). An empty string matches only another empty
// one.
bool PdfPageFurniture::similar(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const qsizetype shorter = std::min(a.size(), b.size());
    const qsizetype longer = std::max(a.size(), b.size());
    qsizetype start = 0;
    while (start < shorter && a[start] == b[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter && a[a.size() - 1 - end] == b[b.size() - 1 - end])
        ++end;
    return std::max(start, end) * 5 >= longer * 3;
}
