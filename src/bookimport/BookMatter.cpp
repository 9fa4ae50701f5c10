/*
 * Classifies the parts of a book as front or back matter in three ways: by EPUB type marks, by
 * navigation label or file name, and by content (a short title page, or a list of link texts). The
 * mark test may answer unknown, leaving the caller to use the name rule. Link texts are prepared
 * once into a set plus a sorted list of distinct lengths, so each line costs a few hash lookups
 * instead of a scan over every link.
 */
#include "bookimport/BookMatter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<bool> BookMatter::isFrontOrBackByType(const QStringList& types)
{
    // EPUB 3 structural semantics and the EPUB 2 guide's reference types.
    static const QSet<QString> matter {u"cover"_s, u"titlepage"_s, u"title-page"_s, u"halftitlepage"_s, u"seriespage"_s,
        u"imprint"_s, u"imprimatur"_s, u"colophon"_s, u"copyright-page"_s, u"toc"_s, u"toc-brief"_s, u"index"_s,
        u"loi"_s, u"lot"_s, u"loa"_s, u"lov"_s, u"landmarks"_s, u"page-list"_s, u"endnotes"_s, u"rearnotes"_s,
        u"footnotes"_s, u"notes"_s, u"errata"_s, u"other-credits"_s, u"license"_s, u"licence"_s, u"bibliography"_s};
    static const QSet<QString> body {u"bodymatter"_s, u"chapter"_s, u"part"_s, u"volume"_s, u"text"_s, u"prologue"_s,
        u"epilogue"_s, u"preface"_s, u"foreword"_s, u"introduction"_s, u"preamble"_s, u"afterword"_s, u"appendix"_s,
        u"conclusion"_s, u"dedication"_s, u"epigraph"_s};
    bool isBody = false;
    // A matter mark anywhere wins at once, even over body marks: {"chapter", "notes"} gives true,
    // {"chapter"} gives false, and marks in neither set give nullopt.
    for (const QString& type : types) {
        if (matter.contains(type))
            return true;
        isBody = isBody || body.contains(type);
    }
    if (isBody)
        return false;
    return std::nullopt;
}

bool BookMatter::isFrontOrBackByName(const QString& label, const QString& fileName, int words, bool inNavigation)
{
    static const QRegularExpression labels(
        u"^(?:(the )?(table of )?contents|index|copyright( page| notice)?|colophon|imprint|(half[- ]?)?title( page)?|"
        "cover( page)?|(.* )?licen[cs]e|about (this|the) (e-?book|edition|electronic edition)|"
        "(list of )?(illustrations|figures|tables|plates)|also by .*|other books by .*)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trailingStops(u"[.:]+$"_s);
    // Trailing stops and colons are dropped, so "Contents:" and "Index." match; the pattern is
    // anchored, so the whole label must be such matter.
    const QString cleaned = label.simplified().remove(trailingStops);
    if (!cleaned.isEmpty() && labels.match(cleaned).hasMatch())
        return true;

    static const QSet<QString> files {u"cover"_s, u"titlepage"_s, u"title"_s, u"title-page"_s, u"halftitle"_s,
        u"copyright"_s, u"copyright-page"_s, u"imprint"_s, u"colophon"_s, u"toc"_s, u"contents"_s, u"nav"_s,
        u"license"_s, u"licence"_s};
    if (files.contains(QFileInfo(fileName).completeBaseName().toLower()))
        return true;

    return !inNavigation && words < kFewWords;
}

bool BookMatter::looksLikeTitlePage(
    const QString& sectionTitle, const QString& text, const QString& bookTitle, const QString& author)
{
    // Counted before anything is copied: a section may be a whole long book.
    int words = 0;
    bool inWord = false;
    // A word starts at each non-blank after a blank or at the start; the loop gives up as soon as
    // the count passes kTitlePageWords, so 81 words already mean false.
    for (const QChar c : text) {
        const bool blank = c.isSpace();
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
        if (words > kTitlePageWords)
            return false;
    }
    const QString flat = text.simplified();
    const QString title = bookTitle.simplified();
    if (title.isEmpty() || flat.count(u' ') >= kTitlePageWords)
        return false;
    // Titles are often set in capitals on their page.
    if (!flat.contains(title, Qt::CaseInsensitive))
        return false;
    return sectionTitle.simplified().compare(title, Qt::CaseInsensitive) == 0
        || (!author.trimmed().isEmpty() && flat.contains(author.simplified(), Qt::CaseInsensitive));
}

bool BookMatter::looksLikeLinkList(const QStringList& lines, const QStringList& linkTexts)
{
    return looksLikeLinkList(lines, LinkTexts(linkTexts));
}

BookMatter::LinkTexts::LinkTexts(const QStringList& linkTexts)
{
    for (const QString& link : linkTexts) {
        if (!link.isEmpty())
            m_texts.insert(link.simplified().toCaseFolded());
    }
    // Only texts of two characters or more give lengths, so a one-letter link never counts as the
    // start of a line; sorted and deduplicated, each length appears once, ascending.
    for (const QString& text : std::as_const(m_texts)) {
        if (text.size() >= 2)
            m_lengths.push_back(text.size());
    }
    std::sort(m_lengths.begin(), m_lengths.end());
    m_lengths.erase(std::unique(m_lengths.begin(), m_lengths.end()), m_lengths.end());
}

bool BookMatter::LinkTexts::isEntry(const QString& folded) const
{
    if (m_texts.contains(folded))
        return true;
    // A link text as the start of the line: looked up by length, not link by link.
    for (const qsizetype length : m_lengths) {
        // Lengths ascend, so once one is longer than the line, no later one can fit.
        if (length > folded.size())
            break;
        // The line may be at most four times the link's length plus 40: a 10-character link text
        // matches lines of up to 80 characters that begin with it.
        if (folded.size() <= length * 4 + 40 && m_texts.contains(folded.first(length)))
            return true;
    }
    return false;
}

bool BookMatter::looksLikeLinkList(const QStringList& lines, const LinkTexts& linkTexts)
{
    constexpr int kFewestEntries = 3;
    constexpr int kLongestList = 600; // lines; longer parts are text, and not worth the search
    if (lines.size() > kLongestList)
        return false;
    int entries = 0;
    int counted = 0;
    for (const QString& line : lines) {
        const QString folded = line.simplified().toCaseFolded();
        if (folded.isEmpty())
            continue;
        ++counted;
        entries += linkTexts.isEntry(folded) ? 1 : 0;
    }
    // At least three entries and at least half of the non-blank lines: 3 entries among 6 lines
    // qualify, 3 among 7 do not.
    return entries >= kFewestEntries && entries * 2 >= counted;
}
