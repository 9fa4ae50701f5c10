#include "DocumentFixture.h"

#include "library/CTableOfContents.h"
#include "library/CommandIds.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class TableOfContentsTest : public DocumentTest
{
protected:
    // The book Tales with its own folder and the chapters One and Two, current.
    void MakeTales()
    {
        MakeBooks(1);
        Book(0).bk_title = u"Tales"_s;
        Book(0).bk_dir = TempPath(u"Books"_s);
        Book(0).chapters = {MakeChapter(u"One"_s), MakeChapter(u"Two"_s)};
        Select(0);
    }

    QString TocPath() { return TempPath(u"Books/TalesTOC.txt"_s); }
};

const QByteArray kTalesToc = "This is the table of contents for the book Tales .\r\n"
                             "The files are located in the folder %DIR% .\r\n"
                             "This Book Contains 2 Chapters.\r\n"
                             "The chapter 1 is this table of contents. \r\n"
                             "The chapter 2 is One. \r\n"
                             "The chapter 3 is Two. \r\n";

} // namespace

TEST_F(TableOfContentsTest, InsertsTheChapterAndWritesTheText)
{
    MakeTales();
    view->hints.clear();
    EXPECT_TRUE(doc->OnCommand(CommandId::CreateTableOfContents));

    const QByteArray expected = QByteArray(kTalesToc).replace("%DIR%", TempPath(u"Books"_s).toUtf8());
    EXPECT_EQ(ReadTestFile(TocPath()), expected);
    ASSERT_EQ(Book(0).chapters.size(), 3u);
    CChapter toc;
    toc.ch_title = u"Table of Contents"_s;
    toc.ch_input_txt = TocPath();
    EXPECT_EQ(Book(0).chapters[0], toc); // nothing else: no voice, no audio file
    EXPECT_EQ(doc->CurrentChapterIndex(), 0);
    EXPECT_EQ(view->hints, (std::vector<std::pair<int, qintptr>> {{ID_SEL_CHAPTER, 0}}));
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("<ch_title>Table of Contents</ch_title>"));

    // Again: the same text is rewritten, nothing is inserted, saved or announced.
    ASSERT_TRUE(QFile::remove(TocPath()));
    const QByteArray saved = ReadTestFile(DataPath());
    view->hints.clear();
    doc->OnCreateTableOfContents();
    EXPECT_EQ(ReadTestFile(TocPath()), expected);
    EXPECT_EQ(Book(0).chapters.size(), 3u);
    EXPECT_EQ(ReadTestFile(DataPath()), saved);
    EXPECT_TRUE(view->hints.empty());
}

TEST_F(TableOfContentsTest, ABookWithoutChaptersGetsNone)
{
    MakeBooks(1);
    Select(0);
    doc->OnCreateTableOfContents();
    EXPECT_TRUE(Book(0).chapters.empty());
    Select(-1);
    doc->OnCreateTableOfContents(); // no book: nothing
}

TEST_F(TableOfContentsTest, OnlyTheExactTitleIsRecognised)
{
    MakeTales();
    Book(0).chapters.insert(Book(0).chapters.begin(), MakeChapter(u"table of contents"_s));
    doc->OnCreateTableOfContents();
    ASSERT_EQ(Book(0).chapters.size(), 4u);
    EXPECT_EQ(Book(0).chapters[0].ch_title, u"Table of Contents"_s);
    const QByteArray text = ReadTestFile(TocPath());
    EXPECT_TRUE(text.contains("This Book Contains 3 Chapters.\r\n"));
    EXPECT_TRUE(text.contains("The chapter 2 is table of contents. \r\n"));
}

TEST_F(TableOfContentsTest, TheFileStaysInTheBookFolder)
{
    MakeTales();
    Book(0).bk_title = u"../Up/Tales"_s;
    doc->OnCreateTableOfContents();
    const QString path = Book(0).chapters[0].ch_input_txt;
    EXPECT_EQ(QFileInfo(path).absolutePath(), TempPath(u"Books"_s));
    EXPECT_EQ(QFileInfo(path).fileName(), u".._Up_TalesTOC.txt"_s);
    EXPECT_TRUE(ReadTestFile(path).startsWith("This is the table of contents for the book ../Up/Tales .\r\n"));
}

TEST_F(TableOfContentsTest, AFileThatCannotBeWrittenStillInsertsTheChapter)
{
    MakeTales();
    ASSERT_TRUE(QDir().mkpath(TocPath())); // a folder in the way
    prompt.records.clear();
    doc->OnCreateTableOfContents();
    EXPECT_EQ(prompt.Texts(), QStringList {u"File Write Error:\nCould not access "_s + TocPath()});
    ASSERT_EQ(Book(0).chapters.size(), 3u);
    EXPECT_EQ(Book(0).chapters[0].ch_input_txt, TocPath());
}
