/*
 * Checks the two rules BookMatter uses to decide whether a part of a book is left out by default.
 * One rule works from the label, the file name, the word count and whether the navigation names
 * the part. The other works from epub:type marks and gives no answer when the marks settle
 * nothing.
 */
#include "BookFixtures.h"

#include "bookimport/BookMatter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The rule for parts a book does not mark.
TEST(BookMatterTest, UnmarkedPartsByLabelFileNameAndSize)
{
    // A 14-word part the navigation does not name is left out, while one of 15 words is kept, so
    // the size threshold lies between them. Being named in the navigation keeps a 14-word part.
    const struct
    {
        QString label;
        QString file;
        int words;
        bool inNavigation;
        bool leftOut;
    } cases[] = {
        {u"Table of Contents"_s, u"part1.html"_s, 300, true, true},
        {u"Copyright."_s, u"part2.html"_s, 300, true, true},
        {u"Half-title page"_s, u"part3.html"_s, 300, true, true},
        {u"The Full Licence"_s, u"part9.html"_s, 3000, true, true},
        {u"The Index of Dreams"_s, u"part4.html"_s, 300, true, false},
        {u"Chapter 1: Contents of a Drawer"_s, u"part5.html"_s, 300, true, false},
        {{}, u"titlepage.xhtml"_s, 300, false, true},
        {{}, u"toc.xhtml"_s, 300, false, true},
        {{}, u"index_split_003.html"_s, 3000, false, false}, // a prefix is not a name
        {{}, u"part6.html"_s, 14, false, true}, // a half-title or picture page
        {u"Fire and Ice"_s, u"part7.html"_s, 14, true, false}, // a short poem the contents name
        {{}, u"part8.html"_s, 15, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE((test.label + u" / "_s + test.file).toStdString());
        EXPECT_EQ(BookMatter::isFrontOrBackByName(test.label, test.file, test.words, test.inNavigation), test.leftOut);
    }
}

TEST(BookMatterTest, MarksWin)
{
    EXPECT_EQ(BookMatter::isFrontOrBackByType({u"frontmatter"_s, u"titlepage"_s}), true);
    EXPECT_EQ(BookMatter::isFrontOrBackByType({u"copyright-page"_s}), true);
    EXPECT_EQ(BookMatter::isFrontOrBackByType({u"bodymatter"_s, u"chapter"_s}), false);
    EXPECT_EQ(BookMatter::isFrontOrBackByType({u"frontmatter"_s}), std::nullopt); // a preface may be worth hearing
    EXPECT_EQ(BookMatter::isFrontOrBackByType({}), std::nullopt);
}

} // namespace
