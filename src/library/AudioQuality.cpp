/*
 * Holds the fixed table of audio qualities and converts between a row index and its text in three
 * ways. Command-line input needs an exact case-insensitive match. A stored text is matched as a
 * prefix. Turning a row back into text falls back to the default row when the row is out of range.
 */
#include "library/AudioQuality.h"

namespace {

// The position in this array is the row index every function here returns, ordered by rising
// sample rate with mono before stereo at each rate.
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

const std::array<AudioQualityRow, kAudioQualityCount>& audioQualityTable()
{
    return kRows;
}

std::optional<int> audioQualityRowByText(QStringView text)
{
    for (int row = 0; row < kAudioQualityCount; ++row) {
        // Exact match only: "48kHz" alone gives nullopt here.
        if (text.compare(QLatin1String(kRows[size_t(row)].text), Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

int audioQualityRowFromStored(QStringView stored)
{
    const QStringView text = stored.trimmed();
    if (text.isEmpty())
        return kDefaultAudioQualityRow;
    for (int row = 0; row < kAudioQualityCount; ++row) {
        // The stored text is the prefix and the first match wins, so "48kHz" gives row 10, the
        // mono row, not the stereo row after it.
        if (QLatin1String(kRows[size_t(row)].text).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return kDefaultAudioQualityRow;
}

QString audioQualityText(int row)
{
    // A row of -1 or 12 falls back to row 11.
    if (row < 0 || row >= kAudioQualityCount)
        row = kDefaultAudioQualityRow;
    return QLatin1String(kRows[size_t(row)].text);
}
