/*
 * Tests how RenderFingerprint decides whether recorded audio is still up to date when the built-in
 * heading-number rules are switched on or off. Settings are recorded beside each chapter's audio
 * file, with the rules fingerprint chosen by the test, and then checked against the current rules.
 * The same steps run twice, with no user rules and with one word rule.
 */
#include "render/RenderFingerprint.h"

#include "library/Chapter.h"
#include "library/HeadingNumberRules.h"
#include "library/PronunciationFiles.h"
#include "library/TextFileCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

PronunciationRules currentRules()
{
    // Reads the rules with empty book arguments; on failure the test records an error and the
    // helper returns empty rules.
    QString error;
    const std::optional<PronunciationRules> rules = PronunciationFiles::rulesForBook({}, {}, &error);
    EXPECT_TRUE(rules.has_value()) << error.toStdString();
    return rules.value_or(PronunciationRules());
}

// Audio recorded before the built-in chapter-number rules existed named the
// user's rules alone: it stays up to date unless those rules change how its
// text is spoken, and switching them only touches such chapters.
TEST(RenderFingerprint, BuiltInRulesCountOnlyForTheChaptersTheyChange)
{
    for (const QByteArray& userRules : {QByteArray(), QByteArray("night\tnight time\tword\n")}) {
        SCOPED_TRACE(userRules.toStdString());
        ASSERT_TRUE(HeadingNumberRules::setEnabled(true));
        ASSERT_TRUE(writeFile(PronunciationFiles::globalFile(), userRules));
        const QTemporaryDir dir;
        const auto chapterOf = [&dir](const QString& name, const QString& text) {
            Chapter chapter;
            chapter.ch_input_txt = dir.filePath(name + u".txt"_s);
            chapter.ch_output_file = dir.filePath(name + u".wav"_s);
            EXPECT_TRUE(writeFile(chapter.ch_input_txt, encodeEditorText(text)));
            // The audio only has to exist; "RIFF" stands in as its whole content.
            EXPECT_TRUE(writeFile(chapter.ch_output_file, "RIFF"));
            return chapter;
        };
        // The first text has no numbered heading for the built-in rules to change; the second one,
        // "CHAPTER XII.", does.
        const Chapter plain = chapterOf(u"plain"_s, u"Chapter the first.\r\nIt was a dark night.\r\n"_s);
        const Chapter heading = chapterOf(u"heading"_s, u"CHAPTER XII.\r\nIt was a dark night.\r\n"_s);
        const auto recordWith = [](const Chapter& chapter, const QByteArray& rules) {
            RenderSettings settings;
            ASSERT_TRUE(RenderFingerprint::settingsFor(chapter, settings));
            // Replacing the rules with the user rules alone mimics audio recorded before the
            // built-in rules existed.
            settings.rules = rules;
            ASSERT_TRUE(RenderFingerprint::record(chapter.ch_output_file, settings));
        };
        const QByteArray userOnly = PronunciationRules::fromTsv(userRules, nullptr).value().fingerprint();
        recordWith(plain, userOnly);
        recordWith(heading, userOnly);

        const PronunciationRules on = currentRules();
        EXPECT_TRUE(RenderFingerprint::isUpToDate(plain, on));
        EXPECT_FALSE(RenderFingerprint::isUpToDate(heading, on));
        // Handed to a render worker through a rule file, the list names the same audio.
        const PronunciationRules handed
            = PronunciationRules::fromTsv(on.toTsv(), nullptr).value().withBuiltInTail(HeadingNumberRules::rules());
        for (const QString& text : {u"Text"_s, u"CHAPTER XII.\nText"_s})
            EXPECT_EQ(RenderFingerprint::rulesFor(handed, text), RenderFingerprint::rulesFor(on, text));

        // Rendered again now, as the audio jobs record it from the text they speak.
        for (const Chapter* chapter : {&plain, &heading}) {
            RenderSettings settings;
            ASSERT_TRUE(RenderFingerprint::settingsFor(*chapter, settings));
            // Records the rules for the text as spoken, with CRLF turned into LF; replace changes
            // settings.text in place.
            recordWith(*chapter, RenderFingerprint::rulesFor(on, settings.text.replace(u"\r\n"_s, u"\n"_s)));
            EXPECT_TRUE(RenderFingerprint::isUpToDate(*chapter, on));
        }
        ASSERT_TRUE(HeadingNumberRules::setEnabled(false));
        const PronunciationRules off = currentRules();
        // With the rules off, the heading chapter, just recorded with them on, is stale again,
        // while the plain one stays current.
        EXPECT_TRUE(RenderFingerprint::isUpToDate(plain, off));
        EXPECT_FALSE(RenderFingerprint::isUpToDate(heading, off));
        ASSERT_TRUE(HeadingNumberRules::setEnabled(true));
        EXPECT_TRUE(RenderFingerprint::isUpToDate(heading, currentRules()));
    }
}

} // namespace
