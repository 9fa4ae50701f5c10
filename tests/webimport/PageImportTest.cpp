/*
 * Tests importPageIntoLibrary, which turns a PageSnapshot into chapter data in the fixture's
 * "Tales" book. The `fileName` and `importAll` arguments go in and come out changed. With a
 * current chapter and importAll false, that chapter is rewritten in place, and its text goes to
 * `fileName`. With no current chapter, or with importAll set, a chapter is appended, its text file
 * is named from the book's prefix, the library is saved and importAll becomes true. Missing or
 * non-HTML documents and unwritable files change nothing.
 */
#include "webimport/PageImport.h"
#include "ImportLibraryFixture.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Gives an HTML snapshot whose body text is `body`, with a fixed page address that tests compare
// against ch_input_url.
PageSnapshot webPage(const QString& body, const QString& title = u"Page title"_s)
{
    PageDocument document;
    document.isHtml = true;
    document.bodyOuterText = body;
    return PageSnapshot {document, title, u"http://books.example.org/tales/1.html"_s};
}

} // namespace

class PageImportTest : public ImportLibraryFixture
{
};

TEST_F(PageImportTest, RewritesTheCurrentChapterInPlace)
{
    // Making chapter 1 current with importAll false selects the rewrite-in-place path.
    doc->setCurrent(doc->currentBookIndex(), 1);
    const QString target = tempPath(u"chapter page target.txt"_s);
    QString fileName = target;
    bool importAll = false;

    // The body mixes a lone \n with a \r\n. The expected file below has \r\n for both breaks and é
    // in UTF-8.
    ASSERT_TRUE(importPageIntoLibrary(*doc, webPage(u"Caf\u00e9 one\ntwo\r\nthree"_s), fileName, importAll));

    EXPECT_FALSE(importAll);
    EXPECT_EQ(fileName, target);
    EXPECT_EQ(readFile(target), QByteArray("Caf\xc3\xa9 one\r\ntwo\r\nthree"));
    ASSERT_EQ(tales().chapters.size(), 3u);
    const Chapter& chapter = chapterAt(1);
    EXPECT_EQ(chapter.ch_title, u"Page title"_s);
    EXPECT_EQ(chapter.ch_input_txt, target);
    EXPECT_EQ(chapter.ch_input_url, u"http://books.example.org/tales/1.html"_s);
    // The voice fields come from the fixture's default settings, not from the chapter's old "Old
    // Voice" values, while ch_desc survives.
    EXPECT_EQ(chapter.ch_voice_name, u"Default Voice"_s);
    EXPECT_EQ(chapter.ch_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(chapter.ch_voice_speed, u"3"_s);
    EXPECT_EQ(chapter.ch_voice_vol, u"80"_s);
    EXPECT_EQ(chapter.ch_output_format, u"mp3"_s);
    // The output name joins a 1-based book number with the chapter's index: book index 0 and
    // chapter 1 give Book_1Chapter_1.mp3.
    EXPECT_EQ(chapter.ch_output_file, bookFolder() + u"Book_1Chapter_1.mp3"_s);
    EXPECT_EQ(chapter.ch_desc, u"kept 1"_s);
    EXPECT_EQ(chapterAt(0).ch_title, u"Old 0"_s);
}

TEST_F(PageImportTest, AppendsANewChapterNamedAfterTheBook)
{
    // Switching the default format to wav shows that the output file's extension follows the
    // defaults.
    VoiceSettings wav = doc->conf().voiceSettings();
    wav.format = OutputFormat::Wav;
    doc->setDefaultVoiceSettings(wav);
    QString fileName;
    bool importAll = false;

    // `fileName` is empty and the fixture left no current chapter, so the page is appended as
    // chapter 3.
    ASSERT_TRUE(importPageIntoLibrary(*doc, webPage(u"text"_s), fileName, importAll));

    EXPECT_TRUE(importAll);
    EXPECT_TRUE(fileName.isEmpty());
    ASSERT_EQ(tales().chapters.size(), 4u);
    EXPECT_EQ(doc->currentChapterIndex(), 3);
    const Chapter& chapter = chapterAt(3);
    EXPECT_EQ(chapter.ch_input_txt, bookFolder() + u"Tales_Chapter_3.txt"_s);
    EXPECT_EQ(readFile(chapter.ch_input_txt), QByteArray("text"));
    // The text file takes its name from the book's prefix and index 3, and the output file from
    // the book number and index 3.
    EXPECT_EQ(chapter.ch_output_file, bookFolder() + u"Book_1Chapter_3.wav"_s);
    // Appending saved the library.
    EXPECT_TRUE(readFile(doc->dataFilePath()).contains("Tales_Chapter_3.txt"));

    // In import-all mode even a current chapter is not rewritten: the next page is appended too.
    ASSERT_TRUE(importPageIntoLibrary(*doc, webPage(u"more"_s), fileName, importAll));
    // The same call with importAll now true appends again, as index 4.
    ASSERT_EQ(tales().chapters.size(), 5u);
    EXPECT_EQ(chapterAt(4).ch_output_file, bookFolder() + u"Book_1Chapter_4.wav"_s);
    EXPECT_EQ(chapterAt(4).ch_input_txt, bookFolder() + u"Tales_Chapter_4.txt"_s);
}

TEST_F(PageImportTest, TitlesCannotMoveTheTextFileOutOfTheBookFolder)
{
    // A prefix with parent-folder steps; the text file must still land directly in the book
    // folder.
    tales().chNamePrefix = u"../../escaped/"_s;
    QString fileName;
    bool importAll = true;
    ASSERT_TRUE(importPageIntoLibrary(*doc, webPage(u"text"_s), fileName, importAll));
    const QString written = chapterAt(3).ch_input_txt;
    EXPECT_TRUE(written.startsWith(bookFolder())) << qPrintable(written);
    // No slash after the book folder means the file is not in a subfolder.
    EXPECT_FALSE(written.mid(bookFolder().size()).contains(u'/')) << qPrintable(written);
    EXPECT_EQ(readFile(written), QByteArray("text"));
}

TEST_F(PageImportTest, ChangesNothingWithoutAWebPageOrWhenTheFileCannotBeWritten)
{
    // With a current chapter, the failing calls below would otherwise rewrite it; `before` lets
    // the test prove they did not.
    doc->setCurrent(doc->currentBookIndex(), 0);
    const Book before = tales();
    bool importAll = false;

    QString fileName = tempPath(u"none.txt"_s);
    // No document at all: the call fails without a file or a prompt.
    EXPECT_FALSE(importPageIntoLibrary(*doc, PageSnapshot {std::nullopt, u"t"_s, u"u"_s}, fileName, importAll));
    PageSnapshot image = webPage(u"x"_s);
    // A document that is not HTML is refused the same way.
    image.document->isHtml = false;
    EXPECT_FALSE(importPageIntoLibrary(*doc, image, fileName, importAll));
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_TRUE(prompt.records.isEmpty());

    // The folder of the target is a file: the file cannot be created.
    QFile blocker(tempPath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fileName = tempPath(u"blocker/chapter.txt"_s);
    EXPECT_FALSE(importPageIntoLibrary(*doc, webPage(u"x"_s), fileName, importAll));
    // Only the write failure is reported, and it is reported exactly once.
    EXPECT_EQ(prompt.texts(),
        QStringList {u"Error creating temporary down load file.\n Please free some space and try again"_s});
    // Book equality shows that no chapter field moved when the write failed.
    EXPECT_EQ(tales(), before);
    EXPECT_FALSE(importAll);
}

TEST_F(PageImportTest, APageWithoutBodyStillBecomesChapterData)
{
    doc->setCurrent(doc->currentBookIndex(), 2);
    PageSnapshot page = webPage({});
    // With no body text the import writes no file, yet still returns true and points the chapter
    // at `fileName`.
    page.document->bodyOuterText.reset();
    QString fileName = tempPath(u"unwritten.txt"_s);
    bool importAll = false;
    ASSERT_TRUE(importPageIntoLibrary(*doc, page, fileName, importAll));
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(chapterAt(2).ch_input_txt, fileName);
    EXPECT_EQ(chapterAt(2).ch_title, u"Page title"_s);
}
