/*
 * Parses stored voice setting texts into typed values through one clamping number reader, and
 * picks a voice from a list by its stored name.
 */
#include "library/VoiceSettings.h"

#include <algorithm>

namespace {

int storedNumber(QStringView text, int fallback, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Out-of-range numbers clamp rather than fall back: speed "15" gives 10, while "" or "fast"
    // gives the fallback.
    return ok ? std::clamp(value, low, high) : fallback;
}

} // namespace

int VoiceSettings::speedFromStored(QStringView text)
{
    return storedNumber(text, 0, kMinSpeed, kMaxSpeed);
}

int VoiceSettings::volumeFromStored(QStringView text)
{
    return storedNumber(text, kDefaultVolume, 0, 100);
}

VoiceSettings VoiceSettings::fromStored(
    const QString& voiceName, QStringView quality, QStringView speed, QStringView volume, QStringView format)
{
    VoiceSettings settings;
    settings.voiceName = voiceName;
    settings.qualityRow = audioQualityRowFromStored(quality);
    settings.speed = speedFromStored(speed);
    settings.volume = volumeFromStored(volume);
    settings.format = outputFormatFromText(format);
    return settings;
}

int matchVoiceName(const QStringList& names, QStringView stored)
{
    const QStringView name = stored.trimmed();
    if (name.isEmpty())
        return -1;
    // The exact pass covers the whole list before any prefix is tried, so an exact name beats an
    // earlier prefix: among "en-us" and "en", stored "EN" gives 1.
    for (int index = 0; index < names.size(); ++index) {
        if (names[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    for (int index = 0; index < names.size(); ++index) {
        if (names[index].startsWith(name, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}
