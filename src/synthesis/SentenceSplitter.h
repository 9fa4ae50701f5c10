#pragma once

#include <QString>

#include <vector>

// A piece of a text spoken in one go by a voice that reports no word
// positions: a sentence, or part of a long one. Offsets in UTF-16 units.
struct TextSegment
{
    struct Word
    {
        qint32 position = 0;
        qint32 length = 0;
    };

    qint32 position = 0;
    qint32 length = 0;
    std::vector<Word> words; // in order, each inside the segment

    // Where each word starts in the segment's audio of `samples` samples, in
    // proportion to the length of the words before it: in order, the first at 0.
    std::vector<quint64> wordOffsets(quint64 samples) const;
};

// Splits a text into sentences as the language's rules find them, and
// sentences longer than `longSentence` characters at commas, semicolons and
// colons. Every word (a run holding a letter or digit) of the text falls into
// exactly one segment; segments without words are dropped.
std::vector<TextSegment> splitIntoSegments(const QString& text, qint32 longSentence = 200);
