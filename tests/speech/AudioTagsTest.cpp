#include "audio/AudioTags.h"

#include "library/Book.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What render, the farm's plan and its collect all tag a chapter's audio with.
TEST(AudioTagsTest, AChaptersTagsComeFromItsBookAndPlace)
{
    Book book;
    book.bk_title = u"Weather Book"_s;
    book.bk_author = u"Ann Writer"_s;
    for (const QString& title : {u"Sun"_s, u"Rain"_s, u"Snow"_s}) {
        Chapter chapter;
        chapter.ch_title = title;
        book.chapters.push_back(chapter);
    }
    const AudioTags rain {u"Rain"_s, u"Weather Book"_s, u"Ann Writer"_s, 2, 3};
    EXPECT_EQ(AudioTags::forChapter(book, 1), rain);
    EXPECT_EQ(AudioTags::forChapter(book, 2).track, 3);
    for (const int outside : {-1, 3})
        EXPECT_TRUE(AudioTags::forChapter(book, outside).isEmpty()) << outside;

    // Any field that differs makes other tags (the collect refuses a result
    // whose chapter was renamed or moved since the plan).
    const std::vector<AudioTags> others {{u"Hail"_s, u"Weather Book"_s, u"Ann Writer"_s, 2, 3},
        {u"Rain"_s, u"Other Book"_s, u"Ann Writer"_s, 2, 3}, {u"Rain"_s, u"Weather Book"_s, u"Bo"_s, 2, 3},
        {u"Rain"_s, u"Weather Book"_s, u"Ann Writer"_s, 1, 3}, {u"Rain"_s, u"Weather Book"_s, u"Ann Writer"_s, 2, 4}};
    for (const AudioTags& other : others)
        EXPECT_NE(other, rain) << other.title.toStdString() << ' ' << other.track << '/' << other.trackCount;
}

} // namespace
