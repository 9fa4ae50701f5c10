#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The text given to the synthesiser and where each part of it came from in the
// text the user sees. Parts the rules left alone map one to one; a
// replacement maps as a whole to the text it replaced, so that a word spoken
// from it highlights all of that text.
class SpokenText final
{
public:
    SpokenText() = default;
    // `text` spoken as it is.
    explicit SpokenText(const QString& text);

    const QString& text() const { return m_text; }
    const QString& original() const { return m_original; }

    // The original range (UTF-16 offset and length) that the spoken range
    // [position, position + length) was made from.
    struct Range
    {
        qint32 position = 0;
        qint32 length = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range toOriginal(qint32 position, qint32 length) const;

    // Replaces the spoken ranges [start, end) of `matches` (in order, not
    // overlapping) with their texts: a new spoken text over the same original.
    struct Replacement
    {
        qint32 start = 0;
        qint32 end = 0;
        QString text;
    };
    SpokenText replaced(const std::vector<Replacement>& replacements) const;

private:
    // A run of the spoken text from `spoken` (to the next segment) made from
    // the original [originalStart, originalEnd). A copied run maps offset by
    // offset; a replaced one maps as a whole.
    struct Segment
    {
        qint32 spoken = 0;
        qint32 originalStart = 0;
        qint32 originalEnd = 0;
        bool copied = true;
    };

    size_t segmentAt(qint32 spokenPosition) const;
    Range originalOf(qint32 spokenStart, qint32 spokenEnd) const;
    qint32 segmentEnd(size_t index) const;

    QString m_text;
    QString m_original;
    std::vector<Segment> m_segments;
};
