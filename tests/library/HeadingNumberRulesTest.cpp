#include "library/HeadingNumberRules.h"
#include "library/PronunciationFiles.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HeadingNumberRules, ChapterHeadingsAreSpokenAsCardinals)
{
    const struct
    {
        QString text;
        QString spoken;
    } cases[] = {
        {u"CHAPTER XII.\nIt was a dark night."_s, u"CHAPTER 12.\nIt was a dark night."_s},
        {u"Chapter I.\nText."_s, u"Chapter 1.\nText."_s},
        {u"I\nThe first part."_s, u"1\nThe first part."_s},
        {u"  XLIV.\r\nText"_s, u"  44.\r\nText"_s},
        {u"Book IV: The Return\nText"_s, u"Book 4: The Return\nText"_s},
        {u"CANTO CCC"_s, u"CANTO 300"_s},
        {u"Act iii. Scene 2\nText"_s, u"Act 3. Scene 2\nText"_s},
        // Numbers fused to their label, and the abbreviation.
        {u"CHAPTERXXVII.\nText"_s, u"CHAPTER 27.\nText"_s},
        {u"CHAPTER27\nText"_s, u"CHAPTER 27\nText"_s},
        {u"Chap.XII\nText"_s, u"Chapter 12\nText"_s},
        {u"CHAP. iv: Home\nText"_s, u"Chapter 4: Home\nText"_s},
        {u"Chap 3\nText"_s, u"Chapter 3\nText"_s},
        {u"Chapter 27\nText"_s, u"Chapter 27\nText"_s},
        // Fused, only an upper-case numeral is one; words stay words.
        {u"Parti pris\nText"_s, u"Parti pris\nText"_s},
        {u"Volumed\nText"_s, u"Volumed\nText"_s},
        {u"PARTIAL\nText"_s, u"PARTIAL\nText"_s},
        {u"Chapel\nText"_s, u"Chapel\nText"_s},
        // Only the first line, only whole numerals, a lone numeral only as the whole line.
        {u"It was\nChapter IV.\nI said."_s, u"It was\nChapter IV.\nI said."_s},
        {u"I said so.\nText"_s, u"I said so.\nText"_s},
        {u"Chapter IIII\nText"_s, u"Chapter IIII\nText"_s},
        {u"Chapter Ivan\nText"_s, u"Chapter Ivan\nText"_s},
        {u"MIX\nText"_s, u"MIX\nText"_s},
    };
    const PronunciationRules& rules = HeadingNumberRules::list();
    for (const auto& test : cases) {
        const SpokenText spoken = rules.apply(test.text).value();
        EXPECT_EQ(spoken.text(), test.spoken) << test.text.toStdString();
    }
    // The highlight stays on the numeral as written.
    const SpokenText spoken = rules.apply(u"CHAPTER XII.\nText"_s).value();
    const SpokenText::Range range = spoken.toOriginal(qint32(spoken.text().indexOf(u"12"_s)), 2);
    EXPECT_EQ(spoken.original().mid(range.position, range.length), u"CHAPTER XII"_s);
    for (const QString& heading : {u"CHAPTERXXVII."_s, u"Chap.XXVII"_s}) {
        const SpokenText fused = rules.apply(heading + u"\nText"_s).value();
        const SpokenText::Range lit = fused.toOriginal(qint32(fused.text().indexOf(u"27"_s)), 2);
        EXPECT_EQ(fused.original().mid(lit.position, lit.length), heading.chopped(heading.endsWith(u'.') ? 1 : 0));
    }
    EXPECT_EQ(HeadingNumberRules::romanNumeral(1994), u"MCMXCIV"_s);
}

// The rules reach every speaker through the rule files' reader, and the user
// can switch them off.
TEST(HeadingNumberRules, ComeAfterTheUsersRulesUnlessSwitchedOff)
{
    // Every test has XDG folders of its own.
    ASSERT_TRUE(HeadingNumberRules::enabled());
    QFile global(PronunciationFiles::globalFile());
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    global.write("Chapter XII\tthe last chapter\tword\n");
    global.close();
    const auto spoken = [](const QString& text) {
        QString error;
        const std::optional<PronunciationRules> rules = PronunciationFiles::rulesForBook({}, {}, &error);
        EXPECT_TRUE(rules.has_value()) << error.toStdString();
        return rules ? rules->apply(text).value().text() : QString();
    };
    EXPECT_EQ(spoken(u"Chapter XII\nText"_s), u"the last chapter\nText"_s);
    EXPECT_EQ(spoken(u"Chapter XI\nText"_s), u"Chapter 11\nText"_s);
    ASSERT_TRUE(HeadingNumberRules::setEnabled(false));
    EXPECT_FALSE(HeadingNumberRules::enabled());
    EXPECT_EQ(spoken(u"Chapter XI\nText"_s), u"Chapter XI\nText"_s);
}

// The rules take part in a text's fingerprint only where they change what is
// spoken, judged after the user's rules; followed by other rules they always do.
TEST(HeadingNumberRules, CountInTheFingerprintOnlyForTheTextsTheyChange)
{
    const PronunciationRules user
        = PronunciationRules::fromTsv("Twelfth Chapter\tChapter XII\tword\nXIII\tthirteen\tword-case\n", nullptr)
              .value();
    const PronunciationRules joined = user.followedBy(HeadingNumberRules::list());
    const struct
    {
        QString text;
        bool changed;
    } cases[] = {
        {u"Once upon a time.\nText"_s, false}, {u"Chapter XI\nText"_s, true},
        {u"Twelfth Chapter\nText"_s, true}, // a heading only after the user's rules
        {u"XIII\nText"_s, false}, // the user's rule says it first
    };
    for (const auto& test : cases) {
        EXPECT_EQ(joined.fingerprintFor(test.text), test.changed ? joined.fingerprint() : user.fingerprint())
            << test.text.toStdString();
    }
    EXPECT_EQ(HeadingNumberRules::list().fingerprintFor(u"Text"_s), QByteArray());
    const PronunciationRules later = HeadingNumberRules::list().followedBy(user);
    EXPECT_EQ(later.fingerprintFor(u"Text"_s), later.fingerprint());
}

} // namespace
