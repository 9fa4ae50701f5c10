/*
 * Tests the library's record types and the helpers that turn render measurements into chapter
 * texts. Chapters expose their texts through a table of pointers to members, and books and the
 * library hold them by index. formatThousands, formatSpan and formatLocalDateTime produce the
 * texts that RenderStatistics::storeInCurrentChapter writes. That call reads Library's
 * currentBookIndex and currentChapterIndex, so each test sets both indices before storing.
 */
#include "library/Library.h"
#include "library/RecordFormat.h"
#include "library/RenderStatistics.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Chapter::fields() is a table of key and pointer-to-member pairs; the test pins its count at 19,
// its first two keys and its last key, and checks that every text is empty in a default-built
// chapter.
TEST(Records, NewChapterHasNineteenEmptyTextsInDataFileOrder)
{
    const Chapter chapter;
    const auto fields = Chapter::fields();
    ASSERT_EQ(fields.size(), 19u);
    for (const Chapter::Field& field : fields) {
        // The pointer-to-member dereference reaches each text generically; streaming the key makes
        // a failure name the field.
        EXPECT_TRUE((chapter.*field.member).isEmpty()) << field.key;
    }
    EXPECT_STREQ(fields.front().key, "ch_num");
    EXPECT_STREQ(fields[1].key, "ch_title");
    EXPECT_STREQ(fields.back().key, "ch_stat_ttc_mp3");
}

TEST(Records, CopyingABookLeavesTheChaptersBehind)
{
    // Aggregate order as checked below: title, author, folder, chapter name prefix, then the
    // chapters.
    Book book {u"T"_s, u"A"_s, u"/d"_s, u"P"_s, {Chapter {}, Chapter {}}};
    const Book copy = book.copyWithoutChapters();
    EXPECT_EQ(copy.bk_title, u"T"_s);
    EXPECT_EQ(copy.bk_author, u"A"_s);
    EXPECT_EQ(copy.bk_dir, u"/d"_s);
    EXPECT_EQ(copy.chNamePrefix, u"P"_s);
    EXPECT_TRUE(copy.chapters.empty());
}

TEST(Records, CurrentBookAndChapterLookups)
{
    Library library;
    library.books.push_back(Book {u"A"_s, {}, {}, {}, {Chapter {}, Chapter {}}});
    library.books.push_back(Book {u"B"_s, {}, {}, {}, {}});

    // One row per index pair: the expected current book's title, or nullptr for none, and whether
    // a current chapter exists.
    struct Case
    {
        int book;
        int chapter;
        const char* expectedBook; // nullptr: none
        bool hasChapter;
    };
    // Book A has two chapters and B none, so the lookups must check both indices against the
    // sizes: -1, chapter 2 of A, chapter 0 of B and book 2 all give no chapter.
    const Case cases[] = {
        {-1, -1, nullptr, false}, {0, -1, "A", false}, // a current book with no current chapter
        {0, 1, "A", true}, {0, 2, "A", false}, // past the last chapter
        {1, 0, "B", false}, // a book without chapters
        {2, 0, nullptr, false}, // past the last book
    };
    for (const Case& c : cases) {
        library.currentBookIndex = c.book;
        library.currentChapterIndex = c.chapter;
        const Book* book = library.currentBook();
        // The ternary avoids dereferencing a null book, so a wrongly missing book shows as a
        // mismatch instead of a crash.
        if (c.expectedBook)
            EXPECT_EQ(book ? book->bk_title : QString(), QLatin1String(c.expectedBook)) << c.book;
        else
            EXPECT_EQ(book, nullptr) << c.book;
        // The chapter lookup is checked in every row, including rows where there is no current
        // book.
        EXPECT_EQ(library.currentChapter() != nullptr, c.hasChapter) << c.book << "/" << c.chapter;
    }
}

TEST(RecordFormat, FormatThousands)
{
    // Commas are inserted every three digits counted from the right; strings of three digits or
    // fewer, and the empty string, are left as they are. 2147483647 is the largest qint32.
    // formatThousands edits its argument in place.
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"12"_s, u"12"_s},
        {u"123"_s, u"123"_s},
        {u"1234"_s, u"1,234"_s},
        {u"2048"_s, u"2,048"_s},
        {u"123456"_s, u"123,456"_s},
        {u"1234567"_s, u"1,234,567"_s},
        {u"2147483647"_s, u"2,147,483,647"_s},
    };
    for (const auto& [input, expected] : cases) {
        QString text = input;
        formatThousands(text);
        EXPECT_EQ(text, expected) << qPrintable(input);
    }
}

TEST(RecordFormat, FormatSpan)
{
    // Days are not padded but hours, minutes and seconds are padded to two digits. For example,
    // 90061 = 86400 + 3600 + 60 + 1 gives 1 day, 1 hour, 1 minute and 1 second.
    const std::pair<qint64, QString> cases[] = {
        {0, u"0Day,00 hr,00mm,00s"_s},
        {65, u"0Day,00 hr,01mm,05s"_s},
        {3599, u"0Day,00 hr,59mm,59s"_s},
        {90061, u"1Day,01 hr,01mm,01s"_s},
        {86400 * 12 + 3600 * 23, u"12Day,23 hr,00mm,00s"_s},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(formatSpan(seconds), expected) << seconds;
}

TEST(RecordFormat, DateTimeIsTheSameInEveryLocale)
{
    // The times are built in Qt::LocalTime, so the expected wall-clock text holds whatever the
    // machine's time zone is.
    const qint64 when = QDateTime(QDate(2005, 3, 7), QTime(14, 2, 9), Qt::LocalTime).toSecsSinceEpoch();
    const qint64 december = QDateTime(QDate(2019, 12, 25), QTime(9, 5, 0), Qt::LocalTime).toSecsSinceEpoch();
    // The default locale is saved here and restored after the loop, so the locales set in the loop
    // do not leak into later tests; a failed EXPECT does not leave the test early.
    const QLocale before;
    for (const QLocale& locale :
        {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        // Whatever the default locale, the text is always month/day/two-digit year and 24-hour
        // time.
        QLocale::setDefault(locale);
        EXPECT_EQ(formatLocalDateTime(when), u"3/7/05 14:02:09"_s) << qPrintable(locale.name());
        // Month, day and hour are not padded ("9:05:00", "3/7/05"), but minutes and seconds are.
        EXPECT_EQ(formatLocalDateTime(december), u"12/25/19 9:05:00"_s) << qPrintable(locale.name());
    }
    QLocale::setDefault(before);
}

TEST(VelStats, StoreWavOnlyCreationInCurrentChapter)
{
    Library library;
    Chapter old;
    old.ch_stat_sz_mp3 = u"9"_s;
    old.ch_stat_time_mp3 = u"old"_s;
    old.ch_stat_ttc_mp3 = u"old"_s;
    library.books.push_back(Book {u"A"_s, {}, {}, {}, {old}});
    library.currentBookIndex = 0;
    library.currentChapterIndex = 0;

    // The statistics fields hold seconds since the epoch as qint32.
    const qint32 start = qint32(QDateTime(QDate(2005, 3, 7), QTime(14, 2, 9), Qt::LocalTime).toSecsSinceEpoch());
    RenderStatistics stats;
    stats.sz_txt = 2048;
    stats.sz_wav = 1234567;
    stats.wav_start = start;
    // A 65-second WAV creation gives the span "0Day,00 hr,01mm,05s".
    stats.wav_end = start + 65;
    stats.storeInCurrentChapter(library);

    const Chapter& chapter = library.books[0].chapters[0];
    EXPECT_EQ(chapter.ch_stat_sz_txt, u"2,048"_s);
    EXPECT_EQ(chapter.ch_stat_sz_wav, u"1,234,567"_s);
    EXPECT_EQ(chapter.ch_stat_time_wav, u"3/7/05 14:02:09"_s);
    EXPECT_EQ(chapter.ch_stat_ttc_wav, u"0Day,00 hr,01mm,05s"_s);
    // With sz_mp3 at zero, the old MP3 texts are cleared, not kept: storing rewrites every
    // statistics text of the chapter.
    EXPECT_TRUE(chapter.ch_stat_sz_mp3.isEmpty());
    EXPECT_TRUE(chapter.ch_stat_time_mp3.isEmpty());
    EXPECT_TRUE(chapter.ch_stat_ttc_mp3.isEmpty());

    // An MP3 creation fills the MP3 texts too; Reset clears the measurements.
    stats.sz_mp3 = 4000;
    // An MP3 creation lasting 90061 s gives the span "1Day,01 hr,01mm,01s".
    stats.mp3_start = start + 100;
    stats.mp3_end = start + 100 + 90061;
    stats.storeInCurrentChapter(library);
    EXPECT_EQ(chapter.ch_stat_sz_mp3, u"4,000"_s);
    EXPECT_EQ(chapter.ch_stat_ttc_mp3, u"1Day,01 hr,01mm,01s"_s);
    EXPECT_FALSE(chapter.ch_stat_time_mp3.isEmpty());

    // After reset, the text size is still written as "0", while the WAV size and span are left
    // empty because no WAV was created.
    stats.reset();
    EXPECT_EQ(stats.sz_txt, 0);
    EXPECT_EQ(stats.mp3_end, 0);
    stats.storeInCurrentChapter(library);
    EXPECT_EQ(chapter.ch_stat_sz_txt, u"0"_s);
    EXPECT_TRUE(chapter.ch_stat_sz_wav.isEmpty());
    EXPECT_TRUE(chapter.ch_stat_ttc_wav.isEmpty());
}

// With no current chapter (index -1), storing must leave every chapter untouched.
TEST(VelStats, NoCurrentChapterChangesNothing)
{
    Library library;
    library.books.push_back(Book {u"A"_s, {}, {}, {}, {Chapter {}}});
    library.currentBookIndex = 0;
    library.currentChapterIndex = -1;
    RenderStatistics stats;
    stats.sz_txt = 5;
    stats.storeInCurrentChapter(library);
    EXPECT_TRUE(library.books[0].chapters[0].ch_stat_sz_txt.isEmpty());
}
