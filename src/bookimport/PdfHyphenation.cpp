/*
 * Decides whether the hyphen of a word broken at a line end is kept or dropped, using evidence
 * from the whole document. The constructor collects the case-folded words written whole, the
 * hyphenated compounds, and each pair of a hyphen-ended line end with the next line's first word
 * within a page. judge weighs each pair against those sets, and the majority of decided pairs sets
 * the default used by join for undecided words.
 */
#include "bookimport/PdfHyphenation.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar kSoftHyphen(0x00AD);

bool isHyphen(QChar c)
{
    // The hyphen characters are ASCII hyphen-minus, U+2010 hyphen, U+2011 non-breaking hyphen and
    // the soft hyphen.
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011) || c == kSoftHyphen;
}

// A word without the quotes and punctuation around it, case folded.
QString core(const QString& word)
{
    qsizetype from = 0;
    qsizetype to = word.size();
    // For example, "“Well-known,”" gives "well-known".
    while (from < to && !word[from].isLetterOrNumber())
        ++from;
    while (to > from && !word[to - 1].isLetterOrNumber())
        --to;
    return word.mid(from, to - from).toCaseFolded();
}

} // namespace

PdfHyphenation::PdfHyphenation(const std::vector<PdfPage>& pages)
{
    std::vector<std::pair<QString, QString>> breaks;
    qsizetype lines = 0;
    qsizetype words = 0;
    qsizetype compounds = 0;
    for (const PdfPage& page : pages) {
        // previous is reset on each page, so a break across a page end is not counted.
        const PdfLine* previous = nullptr;
        for (const PdfLine& line : page.lines) {
            if (!line.isText() || line.words.empty())
                continue;
            if (previous && endsWithHyphen(previous->words.back().text))
                breaks.emplace_back(previous->words.back().text, line.words.front().text);
            for (std::size_t i = 0; i < line.words.size(); ++i) {
                const QString& text = line.words[i].text;
                // A hyphen-ended last word is a fragment, so it goes into neither set.
                if (i + 1 == line.words.size() && endsWithHyphen(text))
                    continue;
                const QString word = core(text);
                // Only ASCII hyphens mark a compound here.
                if (word.contains(u'-')) {
                    m_compounds.insert(word);
                    ++compounds;
                } else if (!word.isEmpty())
                    m_words.insert(word);
            }
            previous = &line;
            ++lines;
            words += qsizetype(line.words.size());
        }
    }
    int joins = 0;
    int keeps = 0;
    for (const auto& [head, tail] : breaks) {
        const Verdict verdict = judge(head, tail);
        joins += verdict == Verdict::Join;
        keeps += verdict == Verdict::Keep;
    }
    // Without evidence either way: a typesetter that only breaks compounds
    // ends about as many lines with a hyphen as the text has compounds a line.
    const double compoundShare = double(compounds) / std::max<qsizetype>(1, words);
    const bool manyBreaks = double(breaks.size()) > 2.0 * compoundShare * double(lines) + 1.0;
    // Ties, including no decided pairs at all, fall back to the break count.
    m_joinByDefault = joins != keeps ? joins > keeps : manyBreaks;
}

bool PdfHyphenation::endsWithHyphen(const QString& text)
{
    // "a-" qualifies, but "5-" and "-" do not.
    return text.size() >= 2 && isHyphen(text.back()) && text[text.size() - 2].isLetter();
}

PdfHyphenation::Verdict PdfHyphenation::judge(const QString& head, const QString& tail) const
{
    if (head.back() == kSoftHyphen)
        return Verdict::Join;
    // A tail starting with a capital, digit or punctuation keeps the hyphen: "Anglo-" with "Saxon"
    // stays "Anglo-Saxon".
    if (tail.isEmpty() || !tail.front().isLetter() || tail.front().isUpper())
        return Verdict::Keep;
    const QString first = core(head.chopped(1));
    const QString second = core(tail);
    if (first.isEmpty() || second.isEmpty())
        return Verdict::Keep;
    // A compound seen elsewhere wins over a joined word seen elsewhere.
    if (m_compounds.contains(first + u'-' + second))
        return Verdict::Keep;
    if (m_words.contains(first + second))
        return Verdict::Join;
    return Verdict::Unknown;
}

QString PdfHyphenation::join(const QString& head, const QString& tail) const
{
    Verdict verdict = judge(head, tail);
    if (verdict == Verdict::Unknown)
        verdict = m_joinByDefault ? Verdict::Join : Verdict::Keep;
    if (verdict == Verdict::Keep)
        return head.back() == kSoftHyphen ? head.chopped(1) + u'-' + tail : head + tail;
    // Join drops the hyphen, so "exam-" with "ple" gives "example".
    return head.chopped(1) + tail;
}
