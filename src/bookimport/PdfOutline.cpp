#include "bookimport/PdfOutline.h"

#include <poppler-document.h>
#include <poppler-toc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString toQString(const poppler::ustring& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(text.size()));
}

void addEntries(const poppler::toc_item& item, int depth, int maxDepth, std::vector<PdfOutline::Entry>& entries)
{
    for (const poppler::toc_item* child : item.children()) {
        const QString title = toQString(child->title()).simplified();
        if (!title.isEmpty())
            entries.push_back(PdfOutline::Entry {title, depth});
        if (depth < maxDepth)
            addEntries(*child, depth + 1, maxDepth, entries);
    }
}

enum class Match { Heading, WholeParagraph, ParagraphStart };

// Folded letters no heading has: an outline entry this long holds text too.
constexpr qsizetype kLongTitle = 160;

// The heading paragraphs from `at` on whose text starts `title`: an entry's
// own name where it holds more than that.
QString headingAt(const std::vector<PdfParagraph>& paragraphs, std::size_t at, std::size_t to, const QString& title)
{
    QString name;
    QString text;
    for (std::size_t i = at; i < to && i < at + 4 && paragraphs[i].heading; ++i) {
        text += PdfOutline::folded(paragraphs[i].text);
        if (!title.startsWith(text))
            break;
        name += (name.isEmpty() ? QString() : u" "_s) + paragraphs[i].text;
    }
    return name;
}

class Placer
{
public:
    Placer(const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to)
        : m_paragraphs(paragraphs)
        , m_to(to)
        , m_folded(to)
    {
        for (std::size_t i = from; i < to; ++i)
            m_folded[i] = PdfOutline::folded(paragraphs[i].text);
    }

    // The first paragraph from `from` on that matches `title` the way asked.
    std::size_t find(const QString& title, std::size_t from, Match match) const
    {
        for (std::size_t i = from; i < m_to; ++i) {
            if (match == Match::Heading && !m_paragraphs[i].heading)
                continue;
            QString text = m_folded[i];
            // A heading numbered by the typesetter ("1.2 The Queen") where the entry is not.
            if (!title.front().isDigit()) {
                qsizetype digits = 0;
                while (digits < text.size() && text[digits].isDigit())
                    ++digits;
                text.remove(0, digits);
            }
            if (!title.startsWith(text.left(title.size())))
                continue;
            // A title set over several paragraphs ("Chapter 1", then its name).
            for (std::size_t k = i + 1; k < m_to && k < i + 4 && text.size() < title.size(); ++k)
                text += m_folded[k];
            // An entry that holds the start of the text under its heading is found by what it holds.
            const bool heldText = title.size() > kLongTitle && text.size() >= kLongTitle / 2 && title.startsWith(text);
            if (match == Match::WholeParagraph ? text == title : text.startsWith(title) || heldText)
                return i;
        }
        return m_to;
    }

private:
    const std::vector<PdfParagraph>& m_paragraphs;
    std::size_t m_to;
    std::vector<QString> m_folded;
};

// A label set above a chapter's title on its page ("Chapter 2", "Part One")
// is part of its heading, not the end of the chapter before.
std::size_t withLabel(const std::vector<PdfParagraph>& paragraphs, std::size_t found, std::size_t floor)
{
    std::size_t at = found;
    while (at > floor && found - at < 2) {
        const PdfParagraph& above = paragraphs[at - 1];
        if (!above.heading || above.page != paragraphs[found].page || above.text.count(u' ') > 2)
            break;
        --at;
    }
    return at;
}

} // namespace

QString PdfOutline::folded(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            result += c.toCaseFolded();
    }
    return result;
}

std::vector<PdfOutline::Entry> PdfOutline::entries(const poppler::document& document, int maxDepth)
{
    std::vector<Entry> entries;
    const std::unique_ptr<poppler::toc> toc(document.create_toc());
    if (toc && toc->root())
        addEntries(*toc->root(), 1, std::max(1, maxDepth), entries);
    return entries;
}

std::vector<PdfChapterMark> PdfOutline::place(
    const std::vector<Entry>& entries, const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to)
{
    std::vector<PdfChapterMark> marks;
    const Placer placer(paragraphs, from, to);
    std::size_t cursor = from;
    for (const Entry& entry : entries) {
        const QString title = folded(entry.title);
        if (title.isEmpty())
            continue;
        for (const Match match : {Match::Heading, Match::WholeParagraph, Match::ParagraphStart}) {
            // From the last entry's place on: two entries at one heading make one chapter.
            const std::size_t found = placer.find(title, cursor, match);
            if (found >= to)
                continue;
            if (marks.empty() || cursor != found) {
                QString name = title.size() > kLongTitle ? headingAt(paragraphs, found, to, title) : QString();
                const std::size_t floor = marks.empty() ? from : cursor + 1;
                marks.push_back(
                    PdfChapterMark {withLabel(paragraphs, found, floor), name.isEmpty() ? entry.title : name});
            }
            cursor = found;
            break;
        }
    }
    return marks;
}

std::vector<PdfChapterMark> PdfOutline::fromHeadings(
    const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to, int level)
{
    std::map<double, int, std::greater<>> sizes;
    for (std::size_t i = from; i < to; ++i) {
        if (paragraphs[i].heading)
            ++sizes[std::round(paragraphs[i].size * 2) / 2];
    }
    double smallest = 0;
    int levels = 0;
    for (const auto& [size, count] : sizes) {
        if (count < 2 || levels == std::max(1, level))
            continue;
        smallest = size;
        ++levels;
    }
    std::vector<PdfChapterMark> marks;
    if (levels == 0)
        return marks;
    const auto isMark = [&](std::size_t i) {
        return paragraphs[i].heading && std::round(paragraphs[i].size * 2) / 2 >= smallest;
    };
    std::size_t floor = from; // after the last mark's heading
    for (std::size_t i = from; i < to; ++i) {
        if (!isMark(i))
            continue;
        PdfChapterMark mark {i, paragraphs[i].text};
        while (i + 1 < to && i + 1 < mark.paragraph + 3 && isMark(i + 1))
            mark.title += u' ' + paragraphs[++i].text;
        mark.paragraph = withLabel(paragraphs, mark.paragraph, floor);
        floor = i + 1;
        marks.push_back(std::move(mark));
    }
    return marks;
}
