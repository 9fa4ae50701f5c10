#pragma once

#include "library/AudioQuality.h"
#include "library/OutputFormat.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// How a chapter is spoken and where its audio goes, as typed values. Chapters
// and the configuration store these as text; this is the one reading of that
// text, so the desktop program, the command line and the farm agree.
struct VoiceSettings
{
    static constexpr int kMinSpeed = -10;
    static constexpr int kMaxSpeed = 10;
    static constexpr int kDefaultVolume = 100;

    QString voiceName; // as the voice lists show it; see matchVoiceName()
    int qualityRow = kDefaultAudioQualityRow; // a row of audioQualityTable()
    int speed = 0; // kMinSpeed to kMaxSpeed
    int volume = kDefaultVolume; // 0 to 100
    OutputFormat format = OutputFormat::Wav;

    // Reads stored texts: numbers are trimmed decimal integers, clamped to
    // their range, and an empty or unreadable one means the default.
    static VoiceSettings fromStored(
        const QString& voiceName, QStringView quality, QStringView speed, QStringView volume, QStringView format);
    static int speedFromStored(QStringView text);
    static int volumeFromStored(QStringView text);

    // The texts stored for the fields.
    QString qualityText() const { return audioQualityText(qualityRow); }
    QString speedText() const { return QString::number(speed); }
    QString volumeText() const { return QString::number(volume); }
    QString formatText() const { return outputFormatText(format); }

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// The one rule for the voice a stored name means, among `names` in list order:
// the voice of exactly that name (any case), else the first whose name begins
// with it; -1 when none does or the name is empty.
int matchVoiceName(const QStringList& names, QStringView stored);
