/*
 * Stretches word events over words that no event names. coveredWordStart moves an event's start
 * back to the first word after the previous event on its line. coveredWordEnd moves the end of a
 * line's last event past the rest of that line's words. Both walk runs of non-space characters and
 * count a run as a word when any of its characters is a letter, digit or mark.
 */
#include "synthesis/WordCoverage.h"

#include <algorithm>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

qint32 coveredWordStart(const QString& text, qint32 previousEnd, qint32 position)
{
    if (position <= 0 || position > text.size())
        return position;
    // Only the event's own line counts: in "a b\nc d" with position 6, lineStart is 4, so the
    // start moves back to 4 and never onto the earlier line.
    const qint32 lineStart = qint32(text.lastIndexOf(u'\n', position - 1)) + 1;
    qint32 i = std::max({previousEnd, lineStart, 0});
    while (i < position) {
        while (i < position && text.at(i).isSpace())
            ++i;
        const qint32 start = i;
        bool word = false;
        while (i < position && !text.at(i).isSpace())
            word = isWordCharacter(text.at(i++)) || word;
        if (word)
            return start;
    }
    return position;
}

qint32 coveredWordEnd(const QString& text, qint32 end, qint32 nextStart)
{
    if (end < 0 || end >= text.size())
        return end;
    qint32 lineEnd = qint32(text.indexOf(u'\n', end));
    if (lineEnd < 0)
        lineEnd = qint32(text.size());
    if (nextStart < lineEnd)
        return end;
    qint32 covered = end;
    for (qint32 i = end; i < lineEnd;) {
        while (i < lineEnd && text.at(i).isSpace())
            ++i;
        bool word = false;
        while (i < lineEnd && !text.at(i).isSpace())
            word = isWordCharacter(text.at(i++)) || word;
        if (word)
            covered = i;
    }
    return covered;
}
