#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One row of the audio quality list: the text chapters store, the stream
// format number kept as the list item's data, and the PCM format.
struct AudioQualityRow
{
    const char* text;
    int formatNumber;
    int sampleRate;
    int channels;
};

inline constexpr int kAudioQualityCount = 12;
inline constexpr int kDefaultAudioQualityRow = 11; // "48kHz 16 Bit Stereo"

// The twelve rows in list order, "8kHz 16 Bit Mono" to "48kHz 16 Bit Stereo".
const std::array<AudioQualityRow, kAudioQualityCount>& audioQualityTable();

// The row whose text equals `text` (case-insensitive), or nullopt: how a
// quality typed on the command line is checked.
std::optional<int> audioQualityRowByText(QStringView text);

// The one reading of a stored quality: the first row whose text begins with
// it (case-insensitive, surrounding spaces ignored), the default row for an
// empty or unknown text.
int audioQualityRowFromStored(QStringView stored);

// The text stored for `row`; the default row's for one out of range.
QString audioQualityText(int row);
