/*
 * Looks a format number up in the quality table; an unknown number gives no format.
 */
#include "audio/AudioFormat.h"

std::optional<AudioFormat> AudioFormat::fromFormatNumber(int formatNumber)
{
    for (const AudioQualityRow& row : audioQualityTable()) {
        if (row.formatNumber == formatNumber)
            return AudioFormat(row.sampleRate, row.channels);
    }
    return std::nullopt;
}
