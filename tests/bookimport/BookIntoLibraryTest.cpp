/*
 * Checks BookIntoLibrary::add, which turns an imported book and a per-section selection into a
 * library book. Each selected section becomes a chapter with its own text file in the configured
 * folder and an output file numbered by book and chapter. readBook writes the EPUB 3 fixture to a
 * temporary path and imports it, so most tests start from the same four sections. The tests cover
 * placing the book at the end of the library, numbering text file names that clash, a failed write
 * that must leave the data file and the folder as they were, and CR LF line ends in chapter files.
 */
#include "BookFixtures.h"

#include "library/DocumentFixture.h"

#include "bookimport/BookImporter.h"
#include "bookimport/BookIntoLibrary.h"
#include "support/FileSizeLimit.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class BookIntoLibraryTest : public DocumentTest
{
protected:
    // The path is kept in m_bookPath because add takes it as each chapter's input URL. Failures
    // are reported with EXPECT, since gtest's ASSERT cannot be used in a function that returns a
    // value, so the test goes on with whatever book came back.
    ImportedBook readBook()
    {
        m_bookPath = tempPath(u"night.epub"_s);
        EXPECT_TRUE(writeBytes(m_bookPath, makeZip(epub3Book())));
        const BookImportResult result = BookImporter::importFile(m_bookPath);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return result.book;
    }

    // Only .txt files, sorted by name, so the expected lists compare in a fixed order; the second
    // test expects "Part (2).txt" before "Part.txt".
    QStringList textFiles() const { return QDir(folder()).entryList({u"*.txt"_s}, QDir::Files, QDir::Name); }

    // Set only once readBook has run.
    QString m_bookPath;
};

TEST_F(BookIntoLibraryTest, NewBookAtTheEndWithAChapterAndTextFilePerKeptSection)
{
    // One book already exists, so the new one is expected at index 1, and its output files carry
    // the number 2 (Book_2Chapter_0.mp3).
    makeBooks(1);
    // The chapters inherit these settings; below they are read back as strings, e.g. speed "2",
    // volume "90" and format "mp3".
    doc->setDefaultVoiceSettings({u"en-gb"_s, 2, 2, 90, OutputFormat::Mp3});
    // A text of another book with the same chapter title stays as it is.
    ASSERT_TRUE(QDir().mkpath(folder()));
    // This file already has the title of the second kept section, so add must choose "Poems
    // (2).txt" and leave this file's bytes alone.
    ASSERT_TRUE(writeBytes(folder() + u"Poems.txt"_s, "mine"));
    const ImportedBook imported = readBook();

    // With false this selection keeps only "The First Night" and "Poems", which gives the two
    // chapters checked below.
    const int index
        = BookIntoLibrary::add(*doc, imported, BookIntoLibrary::defaultSelection(imported, false), m_bookPath);

    ASSERT_EQ(index, 1);
    EXPECT_EQ(view->changes.back(), (std::pair {1, -1}));
    // No prompt may appear for a successful add; the join prints any that did.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    // What the data file holds.
    ASSERT_EQ(doc->readDataFile(), Document::ReadOutcome::Read);
    const Book& added = book(1);
    EXPECT_EQ(added.bk_title, u"Night Verses"_s);
    EXPECT_EQ(added.bk_author, u"Ada Quill"_s);
    EXPECT_EQ(added.bk_dir, doc->conf().cnf_dir);
    ASSERT_EQ(added.chapters.size(), 2u);
    const Chapter& first = added.chapters[0];
    EXPECT_EQ(first.ch_title, u"The First Night"_s);
    EXPECT_EQ(first.ch_input_txt, folder() + u"The First Night.txt"_s);
    EXPECT_EQ(first.ch_input_url, m_bookPath);
    EXPECT_EQ(first.ch_voice_name, u"en-gb"_s);
    EXPECT_EQ(first.ch_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(first.ch_voice_speed, u"2"_s);
    EXPECT_EQ(first.ch_voice_vol, u"90"_s);
    EXPECT_EQ(first.ch_output_format, u"mp3"_s);
    EXPECT_EQ(first.ch_output_file, folder() + u"Book_2Chapter_0.mp3"_s);
    EXPECT_EQ(added.chapters[1].ch_output_file, folder() + u"Book_2Chapter_1.mp3"_s);
    // Markup is gone, entities are decoded, and every line ends in CR LF, including the last.
    EXPECT_EQ(readTestFile(first.ch_input_txt),
        "Chapter One\r\nIt was a dark and stormy night. Nobody slept.\r\nRain fell on the & roofs <all night>.\r\n");
    EXPECT_EQ(added.chapters[1].ch_input_txt, folder() + u"Poems (2).txt"_s);
    EXPECT_EQ(readTestFile(folder() + u"Poems.txt"_s), "mine");
}

TEST_F(BookIntoLibraryTest, ChaptersOfOneBookWithTheSameTitleKeepTheirOwnFiles)
{
    ImportedBook imported = readBook();
    // Emptied so that add falls back to "Book_1" and the configured user.
    imported.title.clear();
    imported.author.clear();
    for (BookSection& section : imported.sections)
        section.title = u"Part"_s;
    // No books exist beforehand, so index 0. With true all four sections are selected, giving four
    // files all named after "Part": Part.txt, then (2), (3) and (4).
    ASSERT_EQ(BookIntoLibrary::add(*doc, imported, BookIntoLibrary::defaultSelection(imported, true), m_bookPath), 0);
    EXPECT_EQ(book(0).bk_title, u"Book_1"_s);
    EXPECT_EQ(book(0).bk_author, doc->conf().cnf_user);
    EXPECT_EQ(textFiles(), (QStringList {u"Part (2).txt"_s, u"Part (3).txt"_s, u"Part (4).txt"_s, u"Part.txt"_s}));
}

TEST_F(BookIntoLibraryTest, TextThatCannotBeWrittenAddsNothing)
{
    makeBooks(1);
    const QByteArray dataBefore = readTestFile(dataPath());
    ImportedBook imported = readBook();
    // The fourth section alone, at 4096 bytes, goes over the 1024-byte limit set below.
    imported.sections[3].text = QString(4096, u'x');
    {
        // Declared in its own block so it is destroyed before the checks below run.
        const FileSizeLimit fullDisk(1024); // the first texts fit, the last does not
        EXPECT_EQ(
            BookIntoLibrary::add(*doc, imported, BookIntoLibrary::defaultSelection(imported, true), m_bookPath), -1);
    }
    // Exactly one message tells the user about the failure.
    EXPECT_EQ(prompt.texts().size(), 1);
    // Library, current book, data file bytes and folder all stay as before, so the texts already
    // written for the earlier sections must have been removed.
    EXPECT_EQ(doc->library().books.size(), 1u);
    EXPECT_EQ(doc->currentBookIndex(), 0);
    EXPECT_EQ(readTestFile(dataPath()), dataBefore);
    EXPECT_TRUE(textFiles().isEmpty()) << textFiles().join(u' ').toStdString();
}

} // namespace

// A chapter's text file has CR LF line ends, one at its end, whatever the
// section's text had.
TEST_F(BookIntoLibraryTest, ChapterFilesEndEveryLineWithCrLf)
{
    makeBooks(1);
    // \n, \r\n and a lone \r each become CR LF, a final line end is added only when missing, and
    // text is written as UTF-8. For example, "one\n\r\n\rtwo\n\n" holds three line ends after
    // "one", so the file gets "one\r\n\r\n\r\ntwo\r\n\r\n". Empty text still gets one CR LF.
    const struct
    {
        QString text;
        QByteArray file;
    } cases[] = {
        {u"one\ntwo"_s, "one\r\ntwo\r\n"},
        {u"one\r\ntwo\r\n"_s, "one\r\ntwo\r\n"},
        {u"one\rtwo\r"_s, "one\r\ntwo\r\n"},
        {u"one\n\r\n\rtwo\n\n"_s, "one\r\n\r\n\r\ntwo\r\n\r\n"},
        {u"caf\u00e9 \u201cquoted\u201d\r"_s, "caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d\r\n"},
        {u""_s, "\r\n"},
    };
    ImportedBook imported;
    imported.title = u"Line Ends"_s;
    for (const auto& c : cases)
        imported.sections.push_back(BookSection {u"Part %1"_s.arg(imported.sections.size()), c.text});
    const int index = BookIntoLibrary::add(
        *doc, imported, std::vector<bool>(imported.sections.size(), true), tempPath(u"ends.html"_s));
    ASSERT_GE(index, 0);
    // Chapter i matches case i because every section is selected.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(readTestFile(book(index).chapters[i].ch_input_txt), cases[i].file) << i;
}
