#include "BookFixtures.h"

#include "library/DocumentFixture.h"

#include "bookimport/CBookImporter.h"
#include "bookimport/CBookIntoLibrary.h"
#include "library/CommandIds.h"
#include "support/CFileSizeLimit.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class BookIntoLibraryTest : public DocumentTest
{
protected:
    CImportedBook ReadBook()
    {
        m_bookPath = TempPath(u"night.epub"_s);
        EXPECT_TRUE(WriteBytes(m_bookPath, MakeZip(Epub3Book())));
        const CBookImportResult result = CBookImporter::ImportFile(m_bookPath);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        return result.book;
    }

    QStringList TextFiles() const { return QDir(Folder()).entryList({u"*.txt"_s}, QDir::Files, QDir::Name); }

    QString m_bookPath;
};

TEST_F(BookIntoLibraryTest, NewBookAtTheEndWithAChapterAndTextFilePerKeptSection)
{
    MakeBooks(1);
    doc->SetDefaultVoice(u"en-gb"_s, u"22kHz 16 Bit Mono"_s, u"2"_s, u"90"_s);
    doc->SetDefaultFormat(u"mp3"_s);
    // A text of another book with the same chapter title stays as it is.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(WriteBytes(Folder() + u"Poems.txt"_s, "mine"));
    const CImportedBook book = ReadBook();

    const int index = CBookIntoLibrary::Add(*doc, book, CBookIntoLibrary::DefaultSelection(book, false), m_bookPath);

    ASSERT_EQ(index, 1);
    EXPECT_EQ(view->hints.back(), (std::pair<int, qintptr> {ID_SEL_BOOK, 1}));
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(u'\n').toStdString();
    // What the data file holds.
    ASSERT_EQ(view->Rebuild(), CVelmoro_KELDoc::ReadOutcome::Read);
    const CBook& added = Book(1);
    EXPECT_EQ(added.bk_title, u"Night Verses"_s);
    EXPECT_EQ(added.bk_author, u"Ada Quill"_s);
    EXPECT_EQ(added.bk_dir, doc->Conf().cnf_dir);
    ASSERT_EQ(added.chapters.size(), 2u);
    const CChapter& first = added.chapters[0];
    EXPECT_EQ(first.ch_title, u"The First Night"_s);
    EXPECT_EQ(first.ch_input_txt, Folder() + u"The First Night.txt"_s);
    EXPECT_EQ(first.ch_input_url, m_bookPath);
    EXPECT_EQ(first.ch_voice_name, u"en-gb"_s);
    EXPECT_EQ(first.ch_voice_quality, u"22kHz 16 Bit Mono"_s);
    EXPECT_EQ(first.ch_voice_speed, u"2"_s);
    EXPECT_EQ(first.ch_voice_vol, u"90"_s);
    EXPECT_EQ(first.ch_output_format, u"mp3"_s);
    EXPECT_EQ(first.ch_output_file, Folder() + u"Book_2Chapter_0.mp3"_s);
    EXPECT_EQ(added.chapters[1].ch_output_file, Folder() + u"Book_2Chapter_1.mp3"_s);
    EXPECT_EQ(ReadTestFile(first.ch_input_txt),
        "Chapter One\r\nIt was a dark and stormy night. Nobody slept.\r\nRain fell on the & roofs <all night>.\r\n");
    EXPECT_EQ(added.chapters[1].ch_input_txt, Folder() + u"Poems (2).txt"_s);
    EXPECT_EQ(ReadTestFile(Folder() + u"Poems.txt"_s), "mine");
}

TEST_F(BookIntoLibraryTest, ChaptersOfOneBookWithTheSameTitleKeepTheirOwnFiles)
{
    CImportedBook book = ReadBook();
    book.title.clear();
    book.author.clear();
    for (CBookSection& section : book.sections)
        section.title = u"Part"_s;
    ASSERT_EQ(CBookIntoLibrary::Add(*doc, book, CBookIntoLibrary::DefaultSelection(book, true), m_bookPath), 0);
    EXPECT_EQ(Book(0).bk_title, u"Book_1"_s);
    EXPECT_EQ(Book(0).bk_author, doc->Conf().cnf_user);
    EXPECT_EQ(TextFiles(), (QStringList {u"Part (2).txt"_s, u"Part (3).txt"_s, u"Part (4).txt"_s, u"Part.txt"_s}));
}

TEST_F(BookIntoLibraryTest, TextThatCannotBeWrittenAddsNothing)
{
    MakeBooks(1);
    const QByteArray dataBefore = ReadTestFile(DataPath());
    CImportedBook book = ReadBook();
    book.sections[3].text = QString(4096, u'x');
    {
        const CFileSizeLimit fullDisk(1024); // the first texts fit, the last does not
        EXPECT_EQ(CBookIntoLibrary::Add(*doc, book, CBookIntoLibrary::DefaultSelection(book, true), m_bookPath), -1);
    }
    EXPECT_EQ(prompt.Texts().size(), 1);
    EXPECT_EQ(doc->Library().books.size(), 1u);
    EXPECT_EQ(doc->CurrentBookIndex(), 0);
    EXPECT_EQ(ReadTestFile(DataPath()), dataBefore);
    EXPECT_TRUE(TextFiles().isEmpty()) << TextFiles().join(u' ').toStdString();
}

} // namespace
