/*
 * Drives the library command line in-process. Each Run hands LibraryCommandLine::run the
 * arguments, plus text streams that collect its output and its errors. A test can then read the
 * status and both texts without starting a process. The data and configuration files live in a
 * fresh temporary folder for each test. Records come back one per line and are tab-separated: B
 * with a book's index, C with the book and chapter indices, then the fields.
 */
#include "LibraryTestSupport.h"

#include "base/ProgramFiles.h"
#include "base/SingleInstance.h"
#include "cli/common/LibraryCommandLine.h"
#include "library/LibraryDataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CommandLineTest : public testing::Test
{
protected:
    // What one run leaves behind: the exit status (0 on success, 1 for the failures seen here) and
    // everything written to each stream.
    struct Result
    {
        int status = 0;
        QString out;
        QString err;
    };

    // Arguments are taken by value so that the file options can be appended. Without them, the
    // command uses the profile's files, as ListNeverCreatesAFile checks.
    Result Run(QStringList arguments, bool withFiles = true)
    {
        if (withFiles)
            arguments << u"--library"_s << dataPath() << u"--conf"_s << m_dir.filePath(u"quill.cnf"_s);
        Result result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = LibraryCommandLine::run(arguments, out, err);
        return result;
    }

    QString dataPath() const { return m_dir.filePath(u"quill.dat"_s); }

    // Two books: "Tales" with chapters One and Two, and "Empty".
    void makeLibraryFile()
    {
        Library library;
        Chapter one = makeChapter(u"One"_s);
        one.ch_input_txt = m_dir.filePath(u"one.txt"_s);
        one.ch_output_file = m_dir.filePath(u"one.wav"_s);
        // Book fields in order are title, author, folder, file-name prefix and chapters. Only
        // chapter One names its text and audio files, which DeleteWithFiles creates.
        library.books.push_back(
            Book {u"Tales"_s, u"Ann"_s, m_dir.filePath(u"books"_s), u"Tales_Chapter_"_s, {one, makeChapter(u"Two"_s)}});
        // The second book has no chapters at all, and the bad-argument and table-of-contents tests
        // rely on that.
        library.books.push_back(Book {u"Empty"_s, {}, {}, {}, {}});
        ASSERT_TRUE(writeTestFile(dataPath(), LibraryDataFile::format(library)));
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CommandLineTest, ListPrintsEveryRecordWithEscapes)
{
    Library library;
    Chapter chapter = makeChapter(u"Tab\there"_s);
    chapter.ch_input_txt = u"C:\\texts\\a.txt"_s;
    library.books.push_back(Book {u"Tales"_s, u"Ann"_s, u"/b"_s, u"P_"_s, {chapter}});
    ASSERT_TRUE(writeTestFile(dataPath(), LibraryDataFile::format(library)));

    const Result result = Run({u"list"_s});
    EXPECT_EQ(result.status, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"B\t0\tTales\tAnn\t/b\tP_"_s);
    const QStringList fields = lines[1].split(u'\t');
    // Three leading fields (kind, book, chapter), followed by the chapter's 19.
    ASSERT_EQ(fields.size(), 3 + 19);
    EXPECT_EQ(fields.mid(0, 3), (QStringList {u"C"_s, u"0"_s, u"0"_s}));
    // A tab inside a field is written as a backslash and a t, and a backslash is doubled, so
    // splitting on tabs stays exact.
    EXPECT_EQ(fields[3 + 1], u"Tab\\there"_s); // the tab inside the title
    EXPECT_EQ(fields[3 + 8], u"C:\\\\texts\\\\a.txt"_s);
}

TEST_F(CommandLineTest, ListNeverCreatesAFile)
{
    // Listing with no data file succeeds with no output and does not create an empty library file.
    const Result missing = Run({u"list"_s});
    EXPECT_EQ(missing.status, 0);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataPath()));

    // The profile's file, found without storing a location or making a folder.
    const Result profile = Run({u"list"_s}, false);
    EXPECT_EQ(profile.status, 0);
    EXPECT_FALSE(
        QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillomat"_s));
    EXPECT_FALSE(QFileInfo::exists(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Velmoro/Quillomat.ini"_s));

    // A folder at the data file's path makes the read fail: status 1, and the message names the
    // path.
    ASSERT_TRUE(QDir().mkpath(dataPath())); // cannot be read
    const Result unreadable = Run({u"list"_s});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(unreadable.err.contains(dataPath()));
}

TEST_F(CommandLineTest, NewBookAndChaptersAsTheProgramMakesThem)
{
    const Result book = Run({u"new-book"_s});
    ASSERT_EQ(book.status, 0) << qPrintable(book.err);
    EXPECT_TRUE(book.out.startsWith(u"B\t0\tBook_1\t"_s));

    const Result chapter = Run({u"new-chapter"_s, u"0"_s});
    ASSERT_EQ(chapter.status, 0) << qPrintable(chapter.err);
    // The file was read first, so the book's empty prefix has its read-back default.
    EXPECT_TRUE(chapter.out.startsWith(u"C\t0\t0\t\tBook_1_Chapter_0\t"_s)) << qPrintable(chapter.out);

    // Inserting before chapter 0 of book 0 puts the new chapter first. It takes the next name,
    // Book_1_Chapter_1, and the chapter made earlier moves to index 1, as the list below shows.
    const Result inserted = Run({u"insert-chapter"_s, u"0"_s, u"0"_s});
    ASSERT_EQ(inserted.status, 0) << qPrintable(inserted.err);
    EXPECT_TRUE(inserted.out.startsWith(u"C\t0\t0\t\tBook_1_Chapter_1\t"_s));
    EXPECT_TRUE(inserted.out.contains(u"Book_1Chapter_0.wav"_s));

    const QStringList list = Run({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[2].startsWith(u"C\t0\t1\t\tBook_1_Chapter_0\t"_s));
}

TEST_F(CommandLineTest, DeleteWithFiles)
{
    makeLibraryFile();
    ASSERT_TRUE(writeTestFile(m_dir.filePath(u"one.txt"_s), "t"));
    ASSERT_TRUE(writeTestFile(m_dir.filePath(u"one.wav"_s), "a"));

    // --audio removes the chapter's audio file but not its text. The output repeats the deleted
    // record after "deleted".
    const Result chapter = Run({u"delete-chapter"_s, u"0"_s, u"0"_s, u"--audio"_s});
    ASSERT_EQ(chapter.status, 0) << qPrintable(chapter.err);
    EXPECT_TRUE(chapter.out.startsWith(u"deleted\tC\t0\t0\t\tOne\t"_s));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(u"one.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"one.wav"_s)));

    // Deleting book 1, the empty one, leaves Tales alone, and chapter Two has moved up to index 0.
    const Result book = Run({u"delete-book"_s, u"1"_s});
    ASSERT_EQ(book.status, 0) << qPrintable(book.err);
    EXPECT_TRUE(book.out.startsWith(u"deleted\tB\t1\tEmpty"_s));
    const QStringList list = Run({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[1].startsWith(u"C\t0\t0\t\tTwo\t"_s));
}

TEST_F(CommandLineTest, BadArgumentsWriteNothing)
{
    makeLibraryFile();
    const QByteArray before = readTestFile(dataPath());
    // Each case must fail with status 1, a message on the error stream and no output. Book 2 and
    // chapter 2 are past the end, -1 and x are not indices, one index is missing, toc 9 is past
    // the end, and shelve is no command.
    const QList<QStringList> cases = {
        {u"new-chapter"_s, u"2"_s},
        {u"new-chapter"_s, u"-1"_s},
        {u"new-chapter"_s, u"x"_s},
        {u"new-chapter"_s},
        {u"insert-chapter"_s, u"1"_s, u"0"_s}, // the second book has no chapters
        {u"delete-chapter"_s, u"0"_s, u"2"_s},
        {u"delete-book"_s, u"0"_s, u"--force"_s},
        {u"toc"_s, u"9"_s},
        {u"shelve"_s},
    };
    for (const QStringList& arguments : cases) {
        const Result result = Run(arguments);
        EXPECT_EQ(result.status, 1) << qPrintable(arguments.join(u' '));
        EXPECT_FALSE(result.err.isEmpty()) << qPrintable(arguments.join(u' '));
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(readTestFile(dataPath()), before);
}

TEST_F(CommandLineTest, RefusesToWriteWhileTheProgramRuns)
{
    makeLibraryFile();
    const QByteArray before = readTestFile(dataPath());
    // Holding the single-instance lock makes this test look to the command like the running
    // program.
    const SingleInstance program {QLatin1String(kSingleInstanceLockName)};
    ASSERT_TRUE(program.isOnlyInstance());
    const Result result = Run({u"new-book"_s});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(u"Quillomat is running"_s));
    EXPECT_EQ(readTestFile(dataPath()), before);
    EXPECT_EQ(Run({u"list"_s}).status, 0); // reading is fine
}

TEST_F(CommandLineTest, TableOfContentsAndHtml)
{
    makeLibraryFile();
    // toc 0 writes the contents file into the book's folder (books/, set in makeLibraryFile) and
    // prints a chapter record for it at index 0.
    const Result toc = Run({u"toc"_s, u"0"_s});
    ASSERT_EQ(toc.status, 0) << qPrintable(toc.err);
    const QString tocPath = m_dir.filePath(u"books/TalesTOC.txt"_s);
    EXPECT_TRUE(toc.out.startsWith(u"C\t0\t0\t\tTable of Contents\t"_s));
    EXPECT_TRUE(toc.out.contains(tocPath));
    EXPECT_TRUE(readTestFile(tocPath).contains("This Book Contains 2 Chapters."));

    // A book with no chapters is not an error: the status is 0 and a notice goes to the error
    // stream.
    const Result none = Run({u"toc"_s, u"1"_s});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.err.contains(u"no chapters"_s));

    const QString page = m_dir.filePath(u"page.html"_s);
    const Result html = Run({u"export-html"_s, page});
    ASSERT_EQ(html.status, 0) << qPrintable(html.err);
    EXPECT_EQ(html.out.trimmed(), page);
    EXPECT_TRUE(readTestFile(page).contains("<td>Tales</td>"));

    const Result blocked = Run({u"export-html"_s, m_dir.filePath(u"books"_s)}); // a folder
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.err.contains(u"File Write Error"_s));
}
