#pragma once

#include <QString>
#include <QtGlobal>

#include <stop_token>

// Reads a chapter's audio file (WAV or MP3) once, in blocks, to learn whether
// its channels carry the same sound: the voices speak mono, and the stereo
// qualities only duplicate it, so such a file can be encoded as one channel
// without losing anything. Memory stays the same whatever the file's length.
class ChannelCheck final
{
public:
    struct Result
    {
        bool readable = false; // false: the file could not be decoded here
        int sampleRate = 0;
        int channels = 0;
        qint64 frames = 0;
        bool identical = false; // one channel, or every channel sample for sample the same
    };

    // Stops early (not readable) when `stop` is requested.
    static Result examine(const QString& audioFile, const std::stop_token& stop = {});
};
