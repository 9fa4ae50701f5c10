#include "library/PronunciationRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = PronunciationRule::Kind;

PronunciationRules rules(std::vector<PronunciationRule> rules)
{
    QString error;
    std::optional<PronunciationRules> list = PronunciationRules::fromRules(std::move(rules), &error);
    EXPECT_TRUE(list.has_value()) << error.toStdString();
    return list.value_or(PronunciationRules());
}

// The original text a spoken word came from, as the highlight shows it.
QString originalOf(const SpokenText& spoken, const QString& spokenWord)
{
    const qsizetype position = spoken.text().indexOf(spokenWord);
    if (position < 0)
        return u"<not spoken>"_s;
    const SpokenText::Range range = spoken.toOriginal(qint32(position), qint32(spokenWord.size()));
    return spoken.original().mid(range.position, range.length);
}

struct Case
{
    const char* name;
    std::vector<PronunciationRule> rules;
    QString text;
    QString spoken;
    // A spoken word and the original text it highlights.
    std::vector<std::pair<QString, QString>> highlights;
};

TEST(PronunciationRules, ChangeWhatIsSaidAndMapEveryWordBackToTheText)
{
    const std::vector<Case> cases = {
        {"whole word, not inside a word", {{u"Ra"_s, u"Rah"_s, Kind::Word}}, u"Ra met Rama and ra."_s,
            u"Rah met Rama and Rah."_s, {{u"Rama"_s, u"Rama"_s}, {u"met"_s, u"met"_s}}},
        {"case-sensitive word", {{u"US"_s, u"United States"_s, Kind::WordCaseSensitive}}, u"Tell us about the US"_s,
            u"Tell us about the United States"_s, {{u"United"_s, u"US"_s}, {u"States"_s, u"US"_s}}},
        {"abbreviation inside and at the end of a sentence", {{u"Dr."_s, u"Doctor"_s, Kind::Word}},
            u"Dr. Who met a dr.\nThen Dr."_s, u"Doctor Who met a Doctor.\nThen Doctor."_s,
            {{u"Who"_s, u"Who"_s}, {u"Then"_s, u"Then"_s}}},
        {"punctuation around a word", {{u"Nguyen"_s, u"Win"_s, Kind::Word}}, u"(Nguyen), \"Nguyen\"!"_s,
            u"(Win), \"Win\"!"_s, {{u"Win"_s, u"Nguyen"_s}}},
        {"regular expression with groups", {{u"(\\d+) ?km\\b"_s, u"\\1 kilometres"_s, Kind::Regex}},
            u"Walk 12 km, then 3km."_s, u"Walk 12 kilometres, then 3 kilometres."_s,
            {{u"kilometres"_s, u"12 km"_s}, {u"then"_s, u"then"_s}}},
        {"phonemes", {{u"tomato"_s, u"[[t@m'A:toU]]"_s, Kind::Word}}, u"A tomato."_s, u"A [[t@m'A:toU]]."_s,
            {{u"[[t@m'A:toU]]"_s, u"tomato"_s}}},
        {"rules in order, each over the result of the ones before",
            {{u"St."_s, u"Saint"_s, Kind::Word}, {u"Saint"_s, u"San"_s, Kind::WordCaseSensitive}}, u"St. Louis"_s,
            u"San Louis"_s, {{u"San"_s, u"St."_s}}},
        {"a rule's output is not matched again by the same rule", {{u"a"_s, u"a a"_s, Kind::Word}}, u"a b"_s,
            u"a a b"_s, {{u"b"_s, u"b"_s}}},
        {"overlapping matches: the first wins", {{u"ana"_s, u"X"_s, Kind::Regex}}, u"banana"_s, u"bXna"_s,
            {{u"na"_s, u"na"_s}}},
        {"a phrase replaced by one word", {{u"et cetera"_s, u"etc"_s, Kind::Word}}, u"Apples, et cetera, pears"_s,
            u"Apples, etc, pears"_s, {{u"etc"_s, u"et cetera"_s}, {u"pears"_s, u"pears"_s}}},
        {"letters beyond the Basic Multilingual Plane", {{u"\U0001D11E"_s, u"clef"_s, Kind::Word}},
            u"A \U0001D11E here"_s, u"A clef here"_s, {{u"here"_s, u"here"_s}, {u"clef"_s, u"\U0001D11E"_s}}},
        {"a word removed", {{u"um"_s, QString(), Kind::Word}}, u"So um yes"_s, u"So  yes"_s, {{u"yes"_s, u"yes"_s}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const SpokenText spoken = rules(testCase.rules).apply(testCase.text).value();
        EXPECT_EQ(spoken.text(), testCase.spoken);
        EXPECT_EQ(spoken.original(), testCase.text);
        for (const auto& [word, original] : testCase.highlights)
            EXPECT_EQ(originalOf(spoken, word), original) << word.toStdString();
    }
}

TEST(PronunciationRules, AWordPartlyInsideAReplacementHighlightsAllItCameFrom)
{
    // The second rule matches across the first one's output and the text after it.
    const SpokenText spoken
        = rules({{u"NY"_s, u"New York"_s, Kind::WordCaseSensitive}, {u"York City"_s, u"Yorkcity"_s, Kind::Word}})
              .apply(u"In NY City today"_s)
              .value();
    EXPECT_EQ(spoken.text(), u"In New Yorkcity today"_s);
    EXPECT_EQ(originalOf(spoken, u"Yorkcity"_s), u"NY City"_s);
    EXPECT_EQ(originalOf(spoken, u"New"_s), u"NY"_s);
    EXPECT_EQ(originalOf(spoken, u"today"_s), u"today"_s);
}

TEST(PronunciationRules, RuleFilesRoundTripAndBadRulesAreNamedWithTheirLine)
{
    const QByteArray file = "\xEF\xBB\xBF# my names\r\n"
                            "Siobhan\tShivawn\r\n"
                            "\r\n"
                            "NASA\tnassa\tword-case\n"
                            "(\\d+)C\t\\1 degrees\tregex\n";
    QString error;
    const std::optional<PronunciationRules> rules = PronunciationRules::fromTsv(file, &error);
    ASSERT_TRUE(rules.has_value()) << error.toStdString();
    ASSERT_EQ(rules->rules().size(), 3u);
    EXPECT_EQ(rules->rules()[0], (PronunciationRule {u"Siobhan"_s, u"Shivawn"_s, Kind::Word}));
    EXPECT_EQ(rules->rules()[1].kind, Kind::WordCaseSensitive);
    EXPECT_EQ(rules->apply(u"It was 30C."_s).value().text(), u"It was 30 degrees."_s);
    const std::optional<PronunciationRules> again = PronunciationRules::fromTsv(rules->toTsv(), &error);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->rules(), rules->rules());

    const struct
    {
        QByteArray file;
        QString message;
    } bad[] = {
        {"ok\tfine\n(unclosed\tx\tregex\n", u"line 2"_s},
        {"\tnothing\tword\n", u"The pattern is empty."_s},
        {"# c\nx*\ty\tregex\n", u"matches an empty text"_s},
        {"a\tb\tphrase\n", u"Unknown kind"_s},
        {"(a)\t\\2\tregex\n", u"group \\2"_s},
        {"a\tb\tword\textra\n", u"more than three fields"_s},
        // The position is the one in the user's own pattern.
        {"ab(\tx\tregex\n", u"at position 3"_s},
        // The first bad line is named, whatever is wrong with a later one.
        {"ok\tfine\n(\tx\tregex\na\tb\tphrase\n", u"line 2"_s},
        {"a\tb\tphrase\n(\tx\tregex\n", u"line 1"_s},
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.file.toStdString());
        error.clear();
        EXPECT_FALSE(PronunciationRules::fromTsv(row.file, &error).has_value());
        EXPECT_TRUE(error.contains(row.message)) << error.toStdString();
    }
}

TEST(PronunciationRules, ARuleThatBacktracksForeverGivesUpInsteadOfHanging)
{
    // Catastrophic backtracking: without a limit this takes longer than any test run.
    const PronunciationRules slow = rules({{u"(a+)+b"_s, u"x"_s, Kind::Regex}, {u"end"_s, u"stop"_s, Kind::Word}});
    const QString text = QString(40, u'a') + u" end"_s;
    const SpokenText spoken = slow.apply(text).value();
    EXPECT_EQ(spoken.text(), QString(40, u'a') + u" stop"_s);
}

} // namespace

namespace {

// A sound text is checked for broken characters once and then searched by
// every rule; a broken one (a lone surrogate) is left to the search's own
// check, which refuses it, so it is spoken as it stands.
TEST(PronunciationRules, SoundTextIsCheckedOnceBrokenTextIsLeftAlone)
{
    const PronunciationRules list
        = rules({{u"Dr."_s, u"Doctor"_s, Kind::Word}, {u"(\\d+)C"_s, u"\\1 degrees"_s, Kind::Regex}});
    const QString broken = u"Dr. Who "_s + QChar(0xD800) + u" 20C"_s;
    EXPECT_EQ(list.apply(broken).value().text(), broken);
    EXPECT_EQ(list.apply(u"Dr. Who \U0001F600 20C"_s).value().text(), u"Doctor Who \U0001F600 20 degrees"_s);
}

} // namespace

namespace {

// Rules that feed on their own output (each doubling what the one before
// left) stop at the bound, with the rule's file and line named, instead of
// taking all memory; a rule that grows the text within the bound still works.
TEST(PronunciationRules, GrowthPastTheBoundStopsWithTheRulesFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"book.tsv"_s);
    QByteArray doubling = "# doubling\na\taa\tregex\n";
    for (int i = 0; i < 40; ++i)
        doubling += "aa\taaaa\tregex\n";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(doubling);
    out.close();
    QString error;
    const std::optional<PronunciationRules> list = PronunciationRules::load(file, &error);
    ASSERT_TRUE(list) << error.toStdString();
    // One "a" may become 4 × 1 + 4096 characters: 2^12 = 4096 a's pass, 2^13 do not.
    EXPECT_FALSE(list->apply(u"a"_s, &error));
    EXPECT_TRUE(error.contains(u"\u201Caa\u201D on line 14 of "_s + file)) << error.toStdString();
    // The fingerprint of such rules is taken without growing the text.
    EXPECT_EQ(list->asBuiltIn().fingerprintFor(u"a"_s), list->fingerprint());

    // A replacement naming a long group many times is cut short, not built whole.
    const PronunciationRules groups = rules({{u"(a+)"_s, QString(64, u'x').replace(u"x"_s, u"\\1"_s), Kind::Regex}});
    error.clear();
    EXPECT_FALSE(groups.apply(QString(100000, u'a'), &error));
    EXPECT_TRUE(error.contains(u"(number 1)"_s)) << error.toStdString();

    const PronunciationRules tripling = rules({{u"a"_s, u"aaa"_s, Kind::Regex}});
    const std::optional<SpokenText> spoken = tripling.apply(QString(10000, u'a'));
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text().size(), 30000);
}

} // namespace
