#include "synthesis/SentenceSplitter.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool holdsLetterOrDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

std::vector<TextSegment::Word> wordsOf(const QString& text)
{
    std::vector<TextSegment::Word> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    // The finder starts on the boundary at 0, which toNextBoundary() passes over.
    qsizetype start = (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) ? 0 : -1;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        if (start >= 0 && (reasons & QTextBoundaryFinder::EndOfItem)) {
            if (holdsLetterOrDigit(QStringView(text).mid(start, at - start)))
                words.push_back({qint32(start), qint32(at - start)});
            start = -1;
        }
        if (reasons & QTextBoundaryFinder::StartOfItem)
            start = at;
    }
    return words;
}

// Sentence ranges, long ones cut after a comma, semicolon or colon once the
// piece is at least half the limit long.
std::vector<std::pair<qint32, qint32>> pieces(const QString& text, qint32 longSentence)
{
    std::vector<std::pair<qint32, qint32>> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    qint32 start = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        const auto end = qint32(at);
        if (end - start > longSentence) {
            qint32 pieceStart = start;
            for (qint32 i = start; i < end; ++i) {
                const QChar c = text.at(i);
                if ((c == u',' || c == u';' || c == u':') && i + 1 - pieceStart >= longSentence / 2) {
                    result.emplace_back(pieceStart, i + 1 - pieceStart);
                    pieceStart = i + 1;
                }
            }
            if (pieceStart < end)
                result.emplace_back(pieceStart, end - pieceStart);
        } else if (end > start) {
            result.emplace_back(start, end - start);
        }
        start = end;
    }
    return result;
}

} // namespace

std::vector<TextSegment> splitIntoSegments(const QString& text, qint32 longSentence)
{
    const std::vector<TextSegment::Word> words = wordsOf(text);
    std::vector<TextSegment> segments;
    auto word = words.begin();
    for (const auto& [position, length] : pieces(text, longSentence)) {
        TextSegment segment;
        segment.position = position;
        segment.length = length;
        // A word is in the piece it starts in.
        while (word != words.end() && word->position < position + length) {
            segment.words.push_back(*word);
            ++word;
        }
        if (!segment.words.empty())
            segments.push_back(std::move(segment));
    }
    return segments;
}

std::vector<quint64> TextSegment::wordOffsets(quint64 samples) const
{
    // A word's length stands for how long it takes to say: close enough for
    // highlighting, and the sentence's own start and end stay exact.
    quint64 total = 0;
    for (const Word& word : words)
        total += quint64(std::max(1, word.length));
    std::vector<quint64> offsets;
    offsets.reserve(words.size());
    quint64 before = 0;
    for (const Word& word : words) {
        offsets.push_back(total == 0 ? 0 : samples * before / total);
        before += quint64(std::max(1, word.length));
    }
    return offsets;
}
