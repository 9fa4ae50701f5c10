/*
 * Tests that sanitiseFileName(title, suffix) gives a single file name inside a folder. Slashes,
 * tabs, newlines and NUL are replaced with '_', and names made only of dots are replaced character
 * by character. An empty title becomes "_", and the whole name is cut to 255 UTF-8 bytes on a
 * character boundary while keeping the suffix.
 */
#include "library/SafeFileName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SafeFileName, ReplacesWhatCouldLeaveTheFolder)
{
    // Dots inside a longer name stay (".._.._etc_passwd"); only "." and ".." on their own become
    // underscores. A backslash and a non-ASCII letter are legal on Linux and pass unchanged.
    const std::tuple<QString, QString, QString> cases[] = {
        {u"Chapter 1"_s, u".txt"_s, u"Chapter 1.txt"_s}, {u"a/b"_s, u".txt"_s, u"a_b.txt"_s},
        {u"../../etc/passwd"_s, {}, u".._.._etc_passwd"_s}, {u"/abs"_s, u".txt"_s, u"_abs.txt"_s},
        {u"tab\there\nnew"_s, u".txt"_s, u"tab_here_new.txt"_s},
        {u"nul"_s + QChar(0) + u"x"_s, u".txt"_s, u"nul_x.txt"_s}, {u".."_s, {}, u"__"_s}, {u"."_s, {}, u"_"_s},
        {QString(), {}, u"_"_s}, {QString(), u".txt"_s, u"_.txt"_s},
        {u"back\\slash ü"_s, u".txt"_s, u"back\\slash ü.txt"_s}, // a legal name on Linux stays
    };
    for (const auto& [title, suffix, expected] : cases)
        EXPECT_EQ(sanitiseFileName(title, suffix), expected) << qPrintable(title);
}

TEST(SafeFileName, FitsTheNameLimitWithoutSplittingACharacter)
{
    // For 400 'a' characters plus ".txt", the title is cut to 251 bytes, so the name is exactly
    // 255 bytes.
    const QString ascii = sanitiseFileName(QString(400, u'a'), u".txt"_s);
    EXPECT_EQ(ascii.toUtf8().size(), 255);
    EXPECT_TRUE(ascii.endsWith(u".txt"_s));

    // Three-byte and four-byte characters: never cut in half, never over the limit.
    const QString wide = sanitiseFileName(QString(200, QChar(0x20AC)), u".txt"_s);
    EXPECT_LE(wide.toUtf8().size(), 255);
    EXPECT_EQ(wide.size(), 83 + 4);
    // Each clef is four UTF-8 bytes and a surrogate pair in UTF-16, so a cut between the two
    // halves of a pair would be possible.
    QString clefs;
    for (int i = 0; i < 100; ++i)
        clefs += u"𝄞"_s;
    const QString cut = sanitiseFileName(clefs, u"TOC.txt"_s);
    EXPECT_LE(cut.toUtf8().size(), 255);
    // A lone surrogate would not survive the UTF-8 round trip, so equality shows the cut fell
    // between whole characters.
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut); // no lone surrogate
    EXPECT_TRUE(cut.endsWith(u"TOC.txt"_s));
}
