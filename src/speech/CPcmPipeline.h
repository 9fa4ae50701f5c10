#pragma once

#include "speech/CAudioFormat.h"

#include <QtGlobal>

#include <vector>

struct soxr;
struct sonicStreamStruct;

// Turns the synthesiser's (or a wave file's) samples into the output format:
// optional slow-down, volume, resampling with libsoxr and the channel count.
// Works in chunks, holding only a few milliseconds of audio.
class CPcmPipeline final
{
    Q_DISABLE_COPY_MOVE(CPcmPipeline)

public:
    // `speed` below 1 slows the audio down without changing its pitch.
    CPcmPipeline(CAudioFormat input, CAudioFormat output, double speed = 1.0);
    ~CPcmPipeline();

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

    CAudioFormat m_input;
    CAudioFormat m_output;
    double m_speed;
    double m_ratio;
    bool m_valid = true;
    soxr* m_soxr = nullptr;
    sonicStreamStruct* m_sonic = nullptr;
    std::vector<float> m_in;
    std::vector<float> m_slow;
    std::vector<float> m_resampled;
};
