#include "library/VoiceSettings.h"
#include "library/Chapter.h"
#include "library/Configuration.h"
#include "library/OutputFormat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Every place that decides how a chapter is spoken (the pages, the command
// line, the farm, the records of rendered audio) reads the stored texts
// through these rules, so they cannot disagree.
TEST(VoiceSettings, StoredTextsHaveOneReading)
{
    struct Row
    {
        QString quality, speed, volume, format;
        int qualityRow, speedValue, volumeValue;
        OutputFormat outputFormat;
    };
    const Row rows[] = {
        {u"48kHz 16 Bit Stereo"_s, u"3"_s, u"80"_s, u"mp3"_s, 11, 3, 80, OutputFormat::Mp3},
        {u"8kHz 16 bit mono"_s, u"-10"_s, u"0"_s, u"MP3"_s, 0, -10, 0, OutputFormat::Mp3},
        {u"16"_s, u" 2 "_s, u"100"_s, u" mp3"_s, 2, 2, 100, OutputFormat::Mp3},
        {u"44kHz 16 Bit Stereo "_s, u"99"_s, u"250"_s, u"Mp3 "_s, 9, 10, 100, OutputFormat::Mp3},
        {QString(), QString(), QString(), QString(), 11, 0, 100, OutputFormat::Wav},
        {u"96kHz"_s, u"fast"_s, u"-5"_s, u"wave"_s, 11, 0, 0, OutputFormat::Wav},
        {u"24kHz 16 Bit Mono"_s, u"1.5"_s, u"loud"_s, u"mp"_s, 4, 0, 100, OutputFormat::Wav},
        {u"32"_s, u"-11"_s, u"50"_s, u"ogg"_s, 6, -10, 50, OutputFormat::Wav},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.quality + u'|' + row.speed + u'|' + row.volume + u'|' + row.format).toStdString());
        Chapter chapter;
        chapter.ch_voice_name = u"Amy"_s;
        chapter.ch_voice_quality = row.quality;
        chapter.ch_voice_speed = row.speed;
        chapter.ch_voice_vol = row.volume;
        chapter.ch_output_format = row.format;
        const VoiceSettings settings = chapter.voiceSettings();
        EXPECT_EQ(settings.voiceName, u"Amy"_s);
        EXPECT_EQ(settings.qualityRow, row.qualityRow);
        EXPECT_EQ(settings.speed, row.speedValue);
        EXPECT_EQ(settings.volume, row.volumeValue);
        EXPECT_EQ(settings.format, row.outputFormat);
        EXPECT_EQ(chapter.isMp3(), row.outputFormat == OutputFormat::Mp3);

        // Stored again, the texts are the canonical ones and read the same.
        Chapter stored;
        stored.setVoiceSettings(settings);
        EXPECT_EQ(stored.voiceSettings(), settings);
        EXPECT_EQ(stored.ch_output_format, row.outputFormat == OutputFormat::Mp3 ? u"mp3"_s : u"wave"_s);
        Configuration conf;
        conf.setVoiceSettings(settings);
        EXPECT_EQ(conf.voiceSettings(), settings);
    }
}

TEST(VoiceSettings, AVoiceNameMeansTheSameVoiceEverywhere)
{
    const QStringList voices {u"English (America) Amy Extended"_s, u"English (America)"_s, u"German"_s};
    // An exact name wins over an earlier voice it begins, in any case; else
    // the first voice beginning with it; an empty or unknown name means none.
    EXPECT_EQ(matchVoiceName(voices, u"English (America)"), 1);
    EXPECT_EQ(matchVoiceName(voices, u"english (america)"), 1);
    EXPECT_EQ(matchVoiceName(voices, u"English"), 0);
    EXPECT_EQ(matchVoiceName(voices, u" German "), 2);
    EXPECT_EQ(matchVoiceName(voices, u""), -1);
    EXPECT_EQ(matchVoiceName(voices, u"French"), -1);
}

TEST(VoiceSettings, FormatTextsAndSuffixesRoundTripInTheListsOrder)
{
    EXPECT_EQ(outputFormatTexts(), (QStringList {u"wave"_s, u"mp3"_s}));
    for (const OutputFormat format : {OutputFormat::Wav, OutputFormat::Mp3}) {
        EXPECT_EQ(outputFormatFromText(outputFormatText(format)), format);
        EXPECT_EQ(outputFormatTexts().at(int(format)), outputFormatText(format));
    }
    EXPECT_EQ(outputFormatSuffix(OutputFormat::Wav), u".wav"_s);
    EXPECT_EQ(outputFormatSuffix(OutputFormat::Mp3), u".mp3"_s);
}
