/*
 * Keeps the text for the synthesiser with the original and a list of segments sorted by spoken
 * offset, each tying a spoken run to the original range it came from. A new object is one copied
 * segment over the whole text; replaced() builds a new object from the old one's segments, so each
 * rule pass still maps back to the first original. toOriginal() and originalOf() find the segments
 * under a spoken range through segmentAt()'s binary search.
 */
#include "library/SpokenText.h"

#include <algorithm>

SpokenText::SpokenText(const QString& text)
    : m_text(text)
    , m_original(text)
{
    // An empty text has no segments, which toOriginal answers with an empty range.
    if (!text.isEmpty())
        m_segments.push_back({0, 0, qint32(text.size()), true});
}

qint32 SpokenText::segmentEnd(size_t index) const
{
    return index + 1 < m_segments.size() ? m_segments[index + 1].spoken : qint32(m_text.size());
}

size_t SpokenText::segmentAt(qint32 spokenPosition) const
{
    // The last segment starting at or before the position.
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), spokenPosition,
        [](qint32 position, const Segment& segment) { return position < segment.spoken; });
    return after == m_segments.begin() ? 0 : size_t(after - m_segments.begin() - 1);
}

SpokenText::Range SpokenText::originalOf(qint32 spokenStart, qint32 spokenEnd) const
{
    qint32 start = -1;
    qint32 end = -1;
    // For original "Dr Who" spoken as "Doctor Who" (a replaced segment at 0 from [0,2), a copied
    // one at 6 from [2,6)), spoken [7,10) clips the copied one to original [3,6), while [0,3)
    // takes all of [0,2).
    for (size_t i = segmentAt(spokenStart); i < m_segments.size() && m_segments[i].spoken < spokenEnd; ++i) {
        const Segment& segment = m_segments[i];
        qint32 from = segment.originalStart;
        qint32 to = segment.originalEnd;
        if (segment.copied) {
            from += std::max(spokenStart - segment.spoken, 0);
            to = segment.originalStart + (std::min(spokenEnd, segmentEnd(i)) - segment.spoken);
        }
        start = start < 0 ? from : std::min(start, from);
        end = std::max(end, to);
    }
    // Start stays -1 only when no segment began before spokenEnd.
    if (start < 0)
        return {};
    return {start, end - start};
}

SpokenText::Range SpokenText::toOriginal(qint32 position, qint32 length) const
{
    if (m_segments.empty())
        return {};
    position = std::clamp(position, 0, qint32(m_text.size()));
    if (length > 0)
        return originalOf(position, position + length);
    // A word of no length lies in one segment: a point of copied text, or all
    // that a replacement replaced.
    const Segment& segment = m_segments[segmentAt(position)];
    if (!segment.copied)
        return {segment.originalStart, segment.originalEnd - segment.originalStart};
    // Capping at originalEnd keeps a point at the very end of the spoken text inside the original.
    return {std::min(segment.originalStart + (position - segment.spoken), segment.originalEnd), 0};
}

SpokenText SpokenText::replaced(const std::vector<Replacement>& replacements) const
{
    SpokenText result;
    result.m_original = m_original;
    // Appends this text's spoken [from, to) with its origins.
    const auto copySpan = [&](qint32 from, qint32 to) {
        if (from >= to)
            return;
        for (size_t i = segmentAt(from); i < m_segments.size() && m_segments[i].spoken < to; ++i) {
            const Segment& segment = m_segments[i];
            const qint32 start = std::max(from, segment.spoken);
            const qint32 end = std::min(to, segmentEnd(i));
            if (start >= end)
                continue;
            Segment part = segment;
            part.spoken = qint32(result.m_text.size());
            if (segment.copied) {
                part.originalStart = segment.originalStart + (start - segment.spoken);
                part.originalEnd = part.originalStart + (end - start);
            }
            result.m_segments.push_back(part);
            result.m_text += QStringView(m_text).sliced(start, end - start);
        }
    };
    qint32 cursor = 0;
    for (const Replacement& replacement : replacements) {
        copySpan(cursor, replacement.start);
        // An empty replacement adds no segment: the removed text simply has no spoken part.
        if (!replacement.text.isEmpty()) {
            // The origin comes from this text's own mapping, so replacing text an earlier rule
            // produced maps to all of that earlier rule's original.
            const Range origin = originalOf(replacement.start, replacement.end);
            result.m_segments.push_back(
                {qint32(result.m_text.size()), origin.position, origin.position + origin.length, false});
            result.m_text += replacement.text;
        }
        cursor = replacement.end;
    }
    copySpan(cursor, qint32(m_text.size()));
    return result;
}
