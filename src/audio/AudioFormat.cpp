#include "audio/AudioFormat.h"

namespace {

constexpr std::array<AudioQualityRow, kAudioQualityCount> kRows {{
    {"8kHz 16 Bit Mono", 6, 8000, 1},
    {"8kHz 16 Bit Stereo", 7, 8000, 2},
    {"16kHz 16 Bit Mono", 18, 16000, 1},
    {"16kHz 16 Bit Stereo", 19, 16000, 2},
    {"24kHz 16 Bit Mono", 26, 24000, 1},
    {"24kHz 16 Bit Stereo", 27, 24000, 2},
    {"32kHz 16 Bit Mono", 30, 32000, 1},
    {"32kHz 16 Bit Stereo", 31, 32000, 2},
    {"44kHz 16 Bit Mono", 34, 44100, 1},
    {"44kHz 16 Bit Stereo", 35, 44100, 2},
    {"48kHz 16 Bit Mono", 38, 48000, 1},
    {"48kHz 16 Bit Stereo", 39, 48000, 2},
}};

} // namespace

std::optional<AudioFormat> AudioFormat::fromFormatNumber(int formatNumber)
{
    for (const AudioQualityRow& row : kRows) {
        if (row.formatNumber == formatNumber)
            return AudioFormat(row.sampleRate, row.channels);
    }
    return std::nullopt;
}

const std::array<AudioQualityRow, kAudioQualityCount>& audioQualityTable()
{
    return kRows;
}

std::optional<int> audioQualityRowByText(const QString& text)
{
    for (int row = 0; row < kAudioQualityCount; ++row) {
        if (text.compare(QLatin1String(kRows[size_t(row)].text), Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}
