/*
 * Tests that stored format text means MP3 only when it is exactly the lowercase text "mp3"; any
 * other case, spacing, empty or unknown text falls back to WAV. Chapter::isMp3 must agree with
 * outputFormatFromText on every row, and each format's text and suffix must round-trip.
 */
#include "library/OutputFormat.h"
#include "library/Chapter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Every place that decides between MP3 and WAV (the records, the pages, the
// command line, the file names) reads the stored text through this one rule.
TEST(OutputFormat, StoredTextMeansMp3OnlyWhenItIsExactlyMp3)
{
    struct Row
    {
        QString text;
        OutputFormat format;
    };
    const Row rows[] = {
        {u"mp3"_s, OutputFormat::Mp3},
        {u"MP3"_s, OutputFormat::Wav},
        {u"Mp3"_s, OutputFormat::Wav},
        {u"wave"_s, OutputFormat::Wav},
        {u"wav"_s, OutputFormat::Wav},
        {QString(), OutputFormat::Wav},
        {u"mp3 "_s, OutputFormat::Wav},
        {u"mp"_s, OutputFormat::Wav},
        {u"ogg"_s, OutputFormat::Wav},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(outputFormatFromText(row.text), row.format);
        Chapter chapter;
        chapter.ch_output_format = row.text;
        EXPECT_EQ(chapter.isMp3(), row.format == OutputFormat::Mp3);
    }
}

TEST(OutputFormat, TextsAndSuffixesRoundTripInTheListsOrder)
{
    EXPECT_EQ(outputFormatTexts(), (QStringList {u"wave"_s, u"mp3"_s}));
    for (const OutputFormat format : {OutputFormat::Wav, OutputFormat::Mp3}) {
        EXPECT_EQ(outputFormatFromText(outputFormatText(format)), format);
        // Using the enum's integer value as a list index requires Wav and Mp3 to be 0 and 1, the
        // order of outputFormatTexts.
        EXPECT_EQ(outputFormatTexts().at(int(format)), outputFormatText(format));
    }
    EXPECT_EQ(outputFormatSuffix(OutputFormat::Wav), u".wav"_s);
    EXPECT_EQ(outputFormatSuffix(OutputFormat::Mp3), u".mp3"_s);
}
