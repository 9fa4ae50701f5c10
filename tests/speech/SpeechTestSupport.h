#pragma once

#include "audio/AudioFormat.h"
#include "audio/SpeechEvent.h"

#include <QString>

#include <vector>

class SpeechService;

// What a WAV file holds, read back with libsndfile.
struct WavInfo
{
    bool opened = false;
    int sampleRate = 0;
    int channels = 0;
    qint64 frames = 0;
    int format = 0; // libsndfile's major format
    int peak = 0; // largest absolute sample
    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

WavInfo readWav(const QString& path);

// Writes a short WAV file of a tone, for playing back.
void writeToneWav(const QString& path, int sampleRate, int channels, double seconds);

// Speaks `text` into a new WAV file in `format` and returns the events queued
// meanwhile (word boundaries and the end).
std::vector<SpeechEvent> renderToFile(
    SpeechService& service, const QString& text, const QString& path, AudioFormat format);

// Takes every queued event.
std::vector<SpeechEvent> takeAllEvents(SpeechService& service);

// Makes every playback stream of this process a null device.
void useNullAudio();

// Checks that `path` is plain PCM WAV in `format` byte by byte (format tag 1,
// a 16-byte format chunk, then the data chunk, 44 bytes of header) and that
// Python's strict `wave` module reads it back; returns the frame count, or -1
// after a test failure.
qint64 expectPlainPcmWav(const QString& path, AudioFormat format);
