/*
 * Tests onCreateTableOfContents through the DocumentTest fixture's doc, view and prompt. The
 * command writes "<title>TOC.txt" in the current book's folder with CRLF lines. It inserts a
 * "Table of Contents" chapter at the front, which becomes the current chapter, saves the data file
 * and reports the position to the view. A front chapter with exactly that title is reused: its
 * file is rewritten, and nothing is inserted, saved or reported.
 */
#include "DocumentFixture.h"

#include "library/TableOfContents.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// makeTales builds the usual book; tocPath is where the command is expected to write for the title
// "Tales".
class TableOfContentsTest : public DocumentTest
{
protected:
    // The book Tales with its own folder and the chapters One and Two, current.
    void makeTales()
    {
        makeBooks(1);
        book(0).bk_title = u"Tales"_s;
        book(0).bk_dir = tempPath(u"Books"_s);
        book(0).chapters = {makeChapter(u"One"_s), makeChapter(u"Two"_s)};
        // The command acts on the current book, so book 0 is selected.
        select(0);
    }

    QString tocPath() { return tempPath(u"Books/TalesTOC.txt"_s); }
};

// The chapter count excludes the table of contents (2), but the numbering counts it as chapter 1.
// %DIR% is replaced with the real folder before comparing.
const QByteArray kTalesToc = "This is the table of contents for the book Tales .\r\n"
                             "The files are located in the folder %DIR% .\r\n"
                             "This Book Contains 2 Chapters.\r\n"
                             "The chapter 1 is this table of contents. \r\n"
                             "The chapter 2 is One. \r\n"
                             "The chapter 3 is Two. \r\n";

} // namespace

TEST_F(TableOfContentsTest, InsertsTheChapterAndWritesTheText)
{
    makeTales();
    // Cleared so that only the positions reported by this command are compared.
    view->changes.clear();
    doc->onCreateTableOfContents();

    const QByteArray expected = QByteArray(kTalesToc).replace("%DIR%", tempPath(u"Books"_s).toUtf8());
    EXPECT_EQ(readTestFile(tocPath()), expected);
    ASSERT_EQ(book(0).chapters.size(), 3u);
    Chapter toc;
    toc.ch_title = u"Table of Contents"_s;
    toc.ch_input_txt = tocPath();
    // The whole chapter is compared, so any field set besides the title and text path fails the
    // test.
    EXPECT_EQ(book(0).chapters[0], toc); // nothing else: no voice, no audio file
    EXPECT_EQ(doc->currentChapterIndex(), 0);
    // The view is told once, of book 0, chapter 0.
    EXPECT_EQ(view->changes, (Positions {{0, 0}}));
    EXPECT_TRUE(readTestFile(dataPath()).contains("<ch_title>Table of Contents</ch_title>"));

    // Again: the same text is rewritten, nothing is inserted, saved or announced.
    ASSERT_TRUE(QFile::remove(tocPath()));
    // The data file's bytes are kept to show that the second run does not save.
    const QByteArray saved = readTestFile(dataPath());
    view->changes.clear();
    // The front chapter now has the exact title, so it is reused; the text file removed above is
    // written again.
    doc->onCreateTableOfContents();
    EXPECT_EQ(readTestFile(tocPath()), expected);
    EXPECT_EQ(book(0).chapters.size(), 3u);
    EXPECT_EQ(readTestFile(dataPath()), saved);
    EXPECT_TRUE(view->changes.empty());
}

TEST_F(TableOfContentsTest, ABookWithoutChaptersGetsNone)
{
    makeBooks(1);
    select(0);
    // A book with no chapters gets no table of contents, and the command writes nothing into it.
    doc->onCreateTableOfContents();
    EXPECT_TRUE(book(0).chapters.empty());
    // With no current book, the command must simply return.
    select(-1);
    doc->onCreateTableOfContents(); // no book: nothing
}

TEST_F(TableOfContentsTest, OnlyTheExactTitleIsRecognised)
{
    makeTales();
    // A front chapter titled in lower case is not taken for the table of contents. A new one is
    // inserted ahead of it (4 chapters), and the lower-case chapter is listed as chapter 2 of 3.
    book(0).chapters.insert(book(0).chapters.begin(), makeChapter(u"table of contents"_s));
    doc->onCreateTableOfContents();
    ASSERT_EQ(book(0).chapters.size(), 4u);
    EXPECT_EQ(book(0).chapters[0].ch_title, u"Table of Contents"_s);
    const QByteArray text = readTestFile(tocPath());
    EXPECT_TRUE(text.contains("This Book Contains 3 Chapters.\r\n"));
    EXPECT_TRUE(text.contains("The chapter 2 is table of contents. \r\n"));
}

TEST_F(TableOfContentsTest, TheFileStaysInTheBookFolder)
{
    makeTales();
    // The file name comes from the title sanitised for a file name, so "../Up/Tales" stays in the
    // book folder as ".._Up_TalesTOC.txt", while the text keeps the title as given.
    book(0).bk_title = u"../Up/Tales"_s;
    doc->onCreateTableOfContents();
    const QString path = book(0).chapters[0].ch_input_txt;
    EXPECT_EQ(QFileInfo(path).absolutePath(), tempPath(u"Books"_s));
    EXPECT_EQ(QFileInfo(path).fileName(), u".._Up_TalesTOC.txt"_s);
    EXPECT_TRUE(readTestFile(path).startsWith("This is the table of contents for the book ../Up/Tales .\r\n"));
}

TEST_F(TableOfContentsTest, AFileThatCannotBeWrittenStillInsertsTheChapter)
{
    makeTales();
    // A folder at the file's path makes the write fail. The prompt gets one error text, and the
    // chapter is still inserted, pointing at that path.
    ASSERT_TRUE(QDir().mkpath(tocPath())); // a folder in the way
    prompt.records.clear();
    doc->onCreateTableOfContents();
    EXPECT_EQ(prompt.texts(), QStringList {u"File Write Error:\nCould not access "_s + tocPath()});
    ASSERT_EQ(book(0).chapters.size(), 3u);
    EXPECT_EQ(book(0).chapters[0].ch_input_txt, tocPath());
}
