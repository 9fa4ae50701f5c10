#pragma once

#include "library/AudioQuality.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// A 16-bit PCM format: sample rate and channel count.
class AudioFormat final
{
public:
    constexpr AudioFormat() = default;
    constexpr AudioFormat(int sampleRate, int channels)
        : m_sampleRate(sampleRate)
        , m_channels(channels)
    {
    }

    constexpr int sampleRate() const { return m_sampleRate; }
    constexpr int channels() const { return m_channels; }
    constexpr int bitsPerSample() const { return 16; }
    constexpr int blockAlign() const { return m_channels * 2; }
    constexpr int averageBytesPerSecond() const { return blockAlign() * m_sampleRate; }
    constexpr bool isValid() const { return m_sampleRate > 0 && (m_channels == 1 || m_channels == 2); }

    friend constexpr bool operator==(const AudioFormat&, const AudioFormat&) = default;

    // The PCM format a stream format number of the quality list stands for.
    static std::optional<AudioFormat> fromFormatNumber(int formatNumber);

private:
    int m_sampleRate = 0;
    int m_channels = 0;
};
