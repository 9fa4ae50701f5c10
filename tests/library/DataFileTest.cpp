/*
 * These tests cover LibraryDataFile's line-per-field text format: writing it with format and
 * reading it back with read. exampleLibrary builds the records that match the one_book.dat
 * fixture, readBack reads bytes into a fresh library and drops the report, and lines joins lines
 * with CRLF endings. The tests check byte-exact output, trimming and the flattening of line
 * breaks, tolerance of other indentation and line ends, dropping of books cut off by the end of
 * the file, and the counts in the DataFileReport. They also check how the fields of a book are
 * accepted around its title and how a web address is collected from each chapter.
 */
#include "LibraryTestSupport.h"

#include "base/TaggedText.h"
#include "library/DataFileReport.h"
#include "library/LibraryDataFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The library of the example file, as the program holds it before a save.
Library exampleLibrary()
{
    // The values are the text the file stores, such as sizes with thousands separators and a
    // duration string. Only the fields the fixture fills are set, and the rest stay empty.
    Chapter chapter;
    chapter.ch_title = u"Book_1_Chapter_0"_s;
    chapter.ch_voice_name = u"Sample Voice"_s;
    chapter.ch_voice_quality = u"16kHz 16 Bit Mono"_s;
    chapter.ch_voice_speed = u"0"_s;
    chapter.ch_voice_vol = u"100"_s;
    chapter.ch_input_txt = u"D:\\Audio\\AudioBooks\\Book_1_Chapter_0.txt"_s;
    chapter.ch_output_file = u"D:\\Audio\\AudioBooks\\Book_1Chapter_0.wav"_s;
    chapter.ch_output_format = u"wave"_s;
    chapter.ch_stat_sz_txt = u"2,048"_s;
    chapter.ch_stat_sz_wav = u"1,234,567"_s;
    chapter.ch_stat_time_wav = u"3/7/05 14:02:09"_s;
    chapter.ch_stat_ttc_wav = u"0Day,00 hr,01mm,05s"_s;
    Library library;
    library.books.push_back(
        Book {u"Book_1"_s, u"Reader"_s, u"D:\\Audio\\AudioBooks"_s, u"Book_1_Chapter_"_s, {chapter}});
    return library;
}

Library readBack(const QByteArray& bytes)
{
    Library library;
    LibraryDataFile::read(bytes, library);
    return library;
}

QByteArray lines(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

} // namespace

TEST(DataFileWrite, WritesTheExampleByteForByte)
{
    Library library = exampleLibrary();
    EXPECT_EQ(LibraryDataFile::format(library), readFixture("one_book.dat"));
    // Writing leaves the records as written: an empty value holds one blank.
    EXPECT_EQ(library.books[0].chapters[0].ch_num, u" "_s);
}

TEST(DataFileWrite, EmptyLibraryIsAnEmptyFile)
{
    Library library;
    EXPECT_TRUE(LibraryDataFile::format(library).isEmpty());
}

TEST(DataFileWrite, ValuesAreTrimmedAndALineBreakCannotBreakTheFormat)
{
    Library library;
    library.books.push_back(
        Book {u"  Title  "_s, u"two\nlines"_s, {}, {}, {makeChapter(u"<ch_title>x\r\n</chapter>"_s)}});
    const QByteArray bytes = LibraryDataFile::format(library);
    // shelf, book, 4 fields, chapter, 19 fields, and the three closing lines
    EXPECT_EQ(bytes.count("\r\n"), 2 + 4 + 1 + 19 + 3);
    EXPECT_TRUE(bytes.contains("  <bk_title>Title</bk_title>\r\n"));
    // The newline inside the value becomes a single space.
    EXPECT_TRUE(bytes.contains("  <bk_author>two lines</bk_author>\r\n"));

    const Library back = readBack(bytes);
    ASSERT_EQ(back.books.size(), 1u);
    EXPECT_EQ(back.books[0].bk_author, u"two lines"_s);
    // One chapter reads back even though its title held "</chapter>".
    ASSERT_EQ(back.books[0].chapters.size(), 1u);
}

TEST(DataFileWrite, EveryLineIsTheTaggedLineOfItsValue)
{
    // The values are an empty string, blanks, tabs, mixed line ends, Unicode line and paragraph
    // separators, ideographic spaces, markup, and non-Latin text including a character outside the
    // Basic Multilingual Plane.
    const QString values[] = {
        QString(),
        u" "_s,
        u"   "_s,
        u"\t x \t"_s,
        u"a\r\nb\nc\rd"_s,
        u"line\u2028para\u2029end"_s,
        u"\u3000wide blanks\u3000"_s,
        u"<b>&amp;</b>"_s,
        u"Ærø ♫ 𝄞"_s,
    };
    for (const QString& value : values) {
        Library library;
        library.books.push_back(Book {value, {}, {}, {}, {Chapter {}}});
        library.books[0].chapters[0].ch_desc = value;
        const QByteArray file = LibraryDataFile::format(library);

        // These are copies because writeTaggedValue changes its argument to the value it wrote.
        // Those changed copies are compared with the library after format.
        QString expectedField = value;
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        writeTaggedValue(expected, u"bk_title"_s, expectedField, 1);
        QString expectedChapterField = value;
        writeTaggedValue(expected, u"ch_desc"_s, expectedChapterField, 2);
        // Splitting on '\n' drops the '\n' but keeps any '\r', so '\n' is added back in order to
        // match whole lines in the file.
        const QList<QByteArray> lines = expected.data().split('\n');
        EXPECT_TRUE(file.contains(lines[0] + '\n')) << qPrintable(value);
        EXPECT_TRUE(file.contains(lines[1] + '\n')) << qPrintable(value);
        // format must leave each field exactly as writeTaggedValue leaves it.
        EXPECT_EQ(library.books[0].bk_title, expectedField) << qPrintable(value);
        EXPECT_EQ(library.books[0].chapters[0].ch_desc, expectedChapterField) << qPrintable(value);
    }
}

TEST(DataFileRead, ReadsTheExample)
{
    const Library library = readBack(readFixture("one_book.dat"));

    Library expected = exampleLibrary();
    EXPECT_EQ(library.books, expected.books); // blanks read back as empty values
}

TEST(DataFileRead, RoundTripsEveryField)
{
    // Three books are compared field by field after a format-and-read round trip.
    Library library = makeLibrary(3, 4);
    const Library original = library;
    const Library back = readBack(LibraryDataFile::format(library));
    EXPECT_EQ(back.books, original.books);
}

TEST(DataFileRead, ChapterNamePrefixDefault)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        QString prefix;
    };
    const Case cases[] = {
        {"blank prefix gets the title's",
            lines({"<book>", "<bk_title>Tales</bk_title>", "<chNamePrefix> </chNamePrefix>", "</book>"}),
            u"Tales_Chapter_"_s},
        {"no prefix line stays empty", lines({"<book>", "<bk_title>Tales</bk_title>", "</book>"}), QString()},
        {"a prefix is kept",
            lines({"<book>", "<bk_title>Tales</bk_title>", "<chNamePrefix>T-</chNamePrefix>", "</book>"}), u"T-"_s},
    };
    for (const Case& c : cases) {
        const Library library = readBack(c.file);
        ASSERT_EQ(library.books.size(), 1u) << c.name;
        EXPECT_EQ(library.books[0].chNamePrefix, c.prefix) << c.name;
    }
}

TEST(DataFileRead, ToleratesOtherLineFormats)
{
    const QByteArray original = readFixture("one_book.dat");
    const Library expected = readBack(original);
    ASSERT_EQ(expected.books.size(), 1u);

    QByteArray noIndent;
    QByteArray tabs;
    // Each piece still has its '\r'. trimmed() removes it along with the indentation, and the
    // empty piece after the last '\n' is skipped.
    for (QByteArray line : original.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        noIndent += trimmed + "\r\n";
        // Tabs go both before and after each line's content.
        tabs += "\t\t" + trimmed + "\t\r\n";
    }
    QByteArray lfOnly = original;
    lfOnly.replace("\r\n", "\n");
    QByteArray noShelf = original;
    noShelf.replace("<shelf>\r\n", "").replace("</shelf>\r\n", "");
    QByteArray noFinalLineEnd = original;
    // chop(2) removes the final CRLF.
    noFinalLineEnd.chop(2);

    const std::pair<const char*, QByteArray> cases[] = {
        {"no indentation", noIndent},
        {"tabs", tabs},
        {"LF only", lfOnly},
        {"no shelf lines", noShelf},
        {"no final line end", noFinalLineEnd},
    };
    for (const auto& [name, file] : cases) {
        Library library;
        const DataFileReport report = LibraryDataFile::read(file, library);
        EXPECT_EQ(library.books, expected.books) << name;
        EXPECT_TRUE(report.isClean()) << name << ": " << report.describe().toStdString();
    }
}

TEST(DataFileRead, DropsBooksAndChaptersCutOffByTheEndOfTheFile)
{
    Library two = makeLibrary(2, 2);
    const QByteArray full = LibraryDataFile::format(two);
    // This finds the first "<book>" after the first "</book>", which is where the second book
    // starts.
    const qsizetype secondBook = full.indexOf("<book>", full.indexOf("</book>"));
    // The search starts one byte past the second book's first "<chapter>", so it finds that book's
    // second chapter.
    const qsizetype secondChapterOfSecondBook = full.indexOf("<chapter>", full.indexOf("<chapter>", secondBook) + 1);
    const qsizetype firstChapterEnd = full.indexOf("</chapter>");

    struct Case
    {
        const char* name;
        QByteArray file;
        std::size_t books;
    };
    const Case cases[] = {
        {"cut before the second book's end", full.left(full.indexOf("</book>", secondBook)), 1},
        {"cut inside a chapter of the second book", full.left(secondChapterOfSecondBook + 40), 1},
        {"cut inside the first chapter", full.left(firstChapterEnd), 0},
        {"whole file", full, 2},
    };
    for (const Case& c : cases) {
        Library library;
        const DataFileReport report = LibraryDataFile::read(c.file, library);
        ASSERT_EQ(library.books.size(), c.books) << c.name;
        if (c.books > 0) {
            EXPECT_EQ(library.books[0], two.books[0]) << c.name;
        }
        // What was dropped is reported, so the file is never silently replaced.
        EXPECT_EQ(report.cutOff, c.books < 2) << c.name;
        EXPECT_EQ(report.isClean(), c.books == 2) << c.name;
    }
}

TEST(DataFileRead, ReportsEveryLineItCouldNotPlace)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        qint64 unplaced;
        qint64 first;
        bool cutOff;
    };
    const Case cases[] = {
        {"blank and shelf lines only", lines({"", "<shelf>", "  ", "</shelf>", ""}), 0, 0, false},
        {"text between books", lines({"<book>", "<bk_title>A</bk_title>", "</book>", "stray", "</book>"}), 2, 4, false},
        {"a field before the title",
            lines({"<book>", "<bk_author>nobody's</bk_author>", "<bk_title>A</bk_title>", "</book>"}), 1, 2, false},
        {"a second title drops the first book",
            lines({"<book>", "<bk_title>A</bk_title>", "<bk_title>B</bk_title>", "</book>"}), 1, 3, false},
        {"an unknown line in a chapter",
            lines({"<book>", "<bk_title>A</bk_title>", "<chapter>", "<ch_colour>red</ch_colour>", "</chapter>",
                "</book>"}),
            1, 4, false},
        {"the file ends inside a book", lines({"<book>", "<bk_title>A</bk_title>", "<chapter>"}), 0, 0, true},
        {"the file ends between two books", lines({"<shelf>", "<book>", "<bk_title>A</bk_title>", "</book>"}), 0, 0,
            true},
        {"random bytes", QByteArray("\x01\xffZq\r\n\x7f<b\n\n>"), 3, 1, false},
    };
    for (const Case& c : cases) {
        Library library;
        const DataFileReport report = LibraryDataFile::read(c.file, library);
        EXPECT_EQ(report.unplacedLines, c.unplaced) << c.name;
        EXPECT_EQ(report.firstUnplacedLine, c.first) << c.name;
        // The report keeps a cut-off file and a missing end as separate flags, and this test
        // accepts either one.
        EXPECT_EQ(report.cutOff || report.endMissing, c.cutOff) << c.name;
        EXPECT_EQ(report.isClean(), c.unplaced == 0 && !c.cutOff) << c.name;
        // describe() gives text exactly when the report is not clean.
        EXPECT_EQ(report.describe().isEmpty(), report.isClean()) << c.name;
    }
}

TEST(DataFileRead, TheTitleOpensTheBookAndFieldsComeInAnyOrder)
{
    const QByteArray file = lines({
        "<book>",
        "<bk_author>ignored, no book yet</bk_author>",
        "<chapter>",
        "<ch_title>ignored chapter</ch_title>",
        "</chapter>",
        "</book>", // ignored too: the element goes on
        "<bk_dir>/x</bk_dir>",
        "<bk_title>Tales</bk_title>",
        "<chapter>",
        "<ch_voice_vol>80</ch_voice_vol>",
        "<book>", // not a field: ignored
        "<ch_title>One</ch_title>",
        "<unknown>1</unknown>",
        "</chapter>",
        "<bk_author>Ann</bk_author>",
        "</book>",
        "garbage between books",
        "<book>",
        "<bk_title>Second</bk_title>",
        "</book>",
    });
    // A book only takes fields once its title has opened it. The folder before the title and the
    // chapter before it are dropped, while the author after the chapter and the fields of the
    // chapter after the title are kept.
    const Library library = readBack(file);
    ASSERT_EQ(library.books.size(), 2u);
    const Book& tales = library.books[0];
    EXPECT_EQ(tales.bk_title, u"Tales"_s);
    EXPECT_EQ(tales.bk_author, u"Ann"_s);
    EXPECT_TRUE(tales.bk_dir.isEmpty());
    ASSERT_EQ(tales.chapters.size(), 1u);
    EXPECT_EQ(tales.chapters[0].ch_title, u"One"_s);
    EXPECT_EQ(tales.chapters[0].ch_voice_vol, u"80"_s);
    EXPECT_EQ(library.books[1].bk_title, u"Second"_s);
}

TEST(DataFileRead, ReadingReplacesTheLibraryButKeepsTheIndices)
{
    Library library = makeLibrary(4, 1);
    library.currentBookIndex = 3;
    library.currentChapterIndex = 0;
    // A read replaces the books but leaves both current indices as they were, even though index 3
    // no longer names a book.
    LibraryDataFile::read(readFixture("one_book.dat"), library);
    EXPECT_EQ(library.books.size(), 1u);
    EXPECT_EQ(library.currentBookIndex, 3);
    EXPECT_EQ(library.currentChapterIndex, 0);
}

TEST(DataFileRead, NonUtf8FileKeepsEveryByte)
{
    // The lone byte 0xE9 is not valid UTF-8, so the file is decoded as Latin-1.
    const Library library = readBack(lines({"<book>", "<bk_title>Caf\xe9</bk_title>", "</book>"}));
    ASSERT_EQ(library.books.size(), 1u);
    EXPECT_EQ(library.books[0].bk_title, u"Café"_s);
}

TEST(DataFileRead, CollectsEveryWebAddress)
{
    // The chapter whose address is a single blank adds nothing, and the addresses keep their order
    // in the file.
    const QByteArray file = lines({"<book>", "<bk_title>T</bk_title>", "<chapter>",
        "<ch_input_url>http://a.example/1</ch_input_url>", "</chapter>", "<chapter>", "<ch_input_url> </ch_input_url>",
        "</chapter>", "<chapter>", "<ch_input_url>https://b.example/2</ch_input_url>", "</chapter>", "</book>"});
    EXPECT_EQ(
        LibraryDataFile::collectInputUrls(file), (QStringList {u"http://a.example/1"_s, u"https://b.example/2"_s}));
}
