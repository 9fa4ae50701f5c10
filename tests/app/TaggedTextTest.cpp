/*
 * Checks the one-line tagged format written by writeTaggedValue and read by readTaggedValue.
 * Writing produces "<tag>value</tag>" plus CR LF in UTF-8, indents two spaces for level 1 and four
 * for level 2 (none for 0 or -1), and leaves markup unescaped. It also trims the value, turns each
 * CR or LF into a blank, writes an empty value as one blank, and stores the normalised value back
 * into the caller's string. Reading reports whether the case-sensitive opening tag is present and
 * reduces the line to its trimmed value. The round-trip test ties the two together: a written
 * line, read back, gives exactly the normalised value.
 */
#include "base/TaggedText.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One write case: tag, input value and level, together with the exact bytes expected in the buffer
// and the value the field must hold afterwards.
struct WriteCase
{
    const char* name;
    QString tag;
    QString value;
    int level;
    QByteArray expectedLine;
    QString expectedField;
};

// gtest finds this overload for the parameter type, so a failing case is shown by its name rather
// than as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteTaggedValueTest : public testing::TestWithParam<WriteCase>
{
};

TEST_P(WriteTaggedValueTest, WritesLineAndNormalisesField)
{
    const WriteCase& c = GetParam();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A copy is used because writeTaggedValue rewrites the field in place to the normalised value
    // that expectedField checks.
    QString field = c.value;
    EXPECT_TRUE(writeTaggedValue(buffer, c.tag, field, c.level));
    EXPECT_EQ(buffer.data(), c.expectedLine);
    EXPECT_EQ(field, c.expectedField);
}

// Line breaks are replaced character by character: "one\r\ntwo\nthree" becomes "one  two three",
// since CR and LF each turn into a blank, leaving two blanks where CR LF stood.
INSTANTIATE_TEST_SUITE_P(Cases, WriteTaggedValueTest,
    testing::Values(WriteCase {"EmptyAtLevel2", u"ch_desc"_s, {}, 2, "    <ch_desc> </ch_desc>\r\n", u" "_s},
        WriteCase {
            "TrimmedAtLevel1", u"bk_title"_s, u" My Book "_s, 1, "  <bk_title>My Book</bk_title>\r\n", u"My Book"_s},
        WriteCase {"NoIndentOtherLevels", u"cnf_user"_s, u"ann"_s, 0, "<cnf_user>ann</cnf_user>\r\n", u"ann"_s},
        WriteCase {"NegativeLevel", u"t"_s, u"v"_s, -1, "<t>v</t>\r\n", u"v"_s},
        WriteCase {"MarkupNotEscaped", u"t"_s, u"a<b>&c"_s, 1, "  <t>a<b>&c</t>\r\n", u"a<b>&c"_s},
        WriteCase {"LineBreakBecomesBlank", u"ch_title"_s, u"one\r\ntwo\nthree"_s, 2,
            "    <ch_title>one  two three</ch_title>\r\n", u"one  two three"_s},
        WriteCase {"Utf8", u"bk_title"_s, u"Ærø ♫ 𝄞"_s, 1,
            "  <bk_title>\xc3\x86r\xc3\xb8 \xe2\x99\xab \xf0\x9d\x84\x9e</bk_title>\r\n", u"Ærø ♫ 𝄞"_s}),
    [](const testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

// One read case: the line, the tag sought, whether it is expected to be found, and the line's
// content afterwards; a line without the tag stays unchanged.
struct ReadCase
{
    const char* name;
    QString line;
    QString tag;
    bool found;
    QString value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadTaggedValueTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadTaggedValueTest, RecognisesAndReduces)
{
    const ReadCase& c = GetParam();
    QString line = c.line;
    EXPECT_EQ(readTaggedValue(line, c.tag), c.found);
    EXPECT_EQ(line, c.value);
}

// Every opening and closing tag in the line is removed and the rest is trimmed: "<t>x</t>y<t></t>"
// gives "xy", "  junk <t>v</t>" gives "junk v", and the lone blank written for an empty value
// reads back as empty.
INSTANTIATE_TEST_SUITE_P(Cases, ReadTaggedValueTest,
    testing::Values(ReadCase {"BlankValueIsEmpty", u"    <ch_desc> </ch_desc>"_s, u"ch_desc"_s, true, {}},
        ReadCase {"AnyIndentation", u"\t\t <bk_title>T</bk_title>"_s, u"bk_title"_s, true, u"T"_s},
        ReadCase {"MissingClosingTag", u"<bk_title>Title "_s, u"bk_title"_s, true, u"Title"_s},
        ReadCase {"TextBeforeTagKept", u"  junk <t>v</t>"_s, u"t"_s, true, u"junk v"_s},
        ReadCase {"CaseSensitive", u"<BK_TITLE>x</BK_TITLE>"_s, u"bk_title"_s, false, u"<BK_TITLE>x</BK_TITLE>"_s},
        ReadCase {
            "OtherTagUntouched", u"<bk_author>x</bk_author>"_s, u"bk_title"_s, false, u"<bk_author>x</bk_author>"_s},
        ReadCase {"OpeningTagTwice", u"<t>a<t>b</t>"_s, u"t"_s, true, u"ab"_s},
        ReadCase {"ValueHoldingItsOwnTags", u"<t>x</t>y<t></t>"_s, u"t"_s, true, u"xy"_s},
        ReadCase {"CarriageReturnTrimmed", u"<t> v \r"_s, u"t"_s, true, u"v"_s}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(TaggedText, RoundTripKeepsNormalisedValue)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString value = u"  spaced title\n"_s;
    writeTaggedValue(buffer, u"ch_title"_s, value, 2);
    // chopped(2) drops the CR LF the writer appends, leaving only the tagged text for the reader.
    QString line = QString::fromUtf8(buffer.data()).chopped(2);
    ASSERT_TRUE(readTaggedValue(line, u"ch_title"_s));
    // The reader returns the value as the writer normalised it ("spaced title"), not the original
    // with its leading blanks and newline.
    EXPECT_EQ(line, value);
}

TEST(TaggedText, ReportsRefusedWrite)
{
    QBuffer buffer; // never opened: every write fails
    QString value = u"v"_s;
    // A write to a device that was never opened is reported as false.
    EXPECT_FALSE(writeTaggedValue(buffer, u"t"_s, value, 1));
}

} // namespace
