#pragma once

#include <QString>

// Engines name most words of a text but not always all of them (espeak-ng
// gives "the" in "from the harbour" no event of its own). A word no event names
// joins the event of a neighbour on its line, so that everything the voice
// says is lit: the next named word of the line, or, after the line's last
// named word, that one. A word is a run of non-space characters holding a
// letter or digit; offsets are UTF-16 units.

// Where an event naming [position, ...) starts once the unnamed words between
// `previousEnd` (the end of the event before it) and `position` on its line
// join it.
qint32 coveredWordStart(const QString& text, qint32 previousEnd, qint32 position);

// Where the last event of a line, ending at `end`, ends once the unnamed words
// after it on that line join it; `end` itself when another event starts at
// `nextStart` before the line ends.
qint32 coveredWordEnd(const QString& text, qint32 end, qint32 nextStart);
