#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <vector>

struct soxr;
struct sonicStreamStruct;

// Turns the synthesiser's (or a wave file's) samples into the output format:
// optional slow-down, volume, resampling with libsoxr and the channel count.
// Works in chunks, holding only a few milliseconds of audio.
class PcmPipeline final
{
    Q_DISABLE_COPY_MOVE(PcmPipeline)

public:
    // `speed` below 1 slows the audio down without changing its pitch.
    PcmPipeline(AudioFormat input, AudioFormat output, double speed = 1.0);
    ~PcmPipeline();

    bool isValid() const { return m_valid; }

    // Converts `frameCount` interleaved input frames, scaled by `gain` (0..1),
    // and appends the output frames to `out`.
    void process(const qint16* frames, qsizetype frameCount, float gain, std::vector<qint16>& out);

    // Appends what is still held inside (end of the audio).
    void flush(std::vector<qint16>& out);

    // Output frames per input frame, for placing events.
    double frameRatio() const { return m_ratio; }

private:
    void resample(const float* samples, qsizetype frameCount, std::vector<qint16>& out);
    void appendOutput(const float* samples, qsizetype frameCount, std::vector<qint16>& out);

    AudioFormat m_input;
    AudioFormat m_output;
    double m_speed;
    double m_ratio;
    bool m_valid = true;
    soxr* m_soxr = nullptr;
    sonicStreamStruct* m_sonic = nullptr;
    std::vector<float> m_in;
    std::vector<float> m_slow;
    std::vector<float> m_resampled;
};
