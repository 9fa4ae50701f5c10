#pragma once

#include "render/SubtitleWriter.h"

#include <QString>

#include <optional>
#include <vector>

// When each word of a chapter is heard in its audio, as the speech's word
// events told while the audio was made, kept beside the audio as
// "<audio file>.words" (a companion deleted with it). The file names the very
// audio file it was made with (size, time and inode, as the AAC cache does),
// so timings of older or replaced audio are never taken for this audio's.
struct WordTimings
{
    int sampleRate = 0; // of the rendered speech: word frames count at this rate
    quint64 totalFrames = 0;
    QString language; // the voice's language code, e.g. "en-us"; may be empty
    QString voice; // the voice's name
    std::vector<TimedWord> words; // in the order spoken; positions in the original text

    // Saves the timings of the just completed `audioFile`.
    bool write(const QString& audioFile) const;
    // The timings of `audioFile` as it is now; none when there are none, they
    // are damaged, or they belong to other audio.
    static std::optional<WordTimings> read(const QString& audioFile);
    // As read, for audio carried here from where it was made with its size
    // and modification time kept (a copy keeps neither its inode nor always
    // the time's last digits): a render result brought back from another machine.
    static std::optional<WordTimings> readCarried(const QString& audioFile);

    // Widens `words` (positions in `text`) so that every word of the text
    // falls under one: a word the voice named no event for joins its
    // neighbour's (see WordCoverage.h). Events keep their frames and order.
    static void coverEveryWord(const QString& text, std::vector<TimedWord>& words);
};
