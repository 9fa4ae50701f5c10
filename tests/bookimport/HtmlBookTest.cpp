/*
 * Tests importing single HTML pages as books: each case writes bytes to one file in a temporary
 * folder through the fixture's import helper, passes that path to BookImporter::importFile, then
 * checks the book title, the section titles and the section texts. The cases cover splitting at
 * contents links or at headings, chapter titles built from subtitles and pictures, optional notes,
 * and how the text encoding is chosen.
 */
#include "BookFixtures.h"

#include "bookimport/BookImporter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HtmlBookTest : public testing::Test
{
protected:
    // Every call writes to the same file name, so a later import in a test replaces the earlier
    // page. The base name, long-page, is the title a page with neither contents nor headings gets
    // for its single chapter.
    BookImportResult import(const QByteArray& bytes, const BookImportOptions& options = {})
    {
        const QString path = m_dir.filePath(u"long-page.html"_s);
        EXPECT_TRUE(writeBytes(path, bytes));
        return BookImporter::importFile(path, options);
    }

    QTemporaryDir m_dir;
};

TEST_F(HtmlBookTest, SplitsAtContentsLinksThatLandOnHeadings)
{
    const BookImportResult result = import(htmlBook());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.book.title, u"The Long Page"_s);
    // The link to the picture and the note links make no chapters; the titles
    // are the headings', the picture's caption is left out.
    EXPECT_EQ(sectionTitles(result.book),
        (QStringList {u"Front Matter (left out)"_s, u"CHAPTER I. ARRIVAL"_s, u"CHAPTER II. DEPARTURE"_s,
            u"CHAPTER III. RETURN"_s}));
    const std::vector<BookSection>& sections = result.book.sections;
    // A heading split over two lines by markup keeps both lines in the section text, while the
    // section title joins them with a space.
    EXPECT_EQ(sections[1].text, u"CHAPTER I.\nARRIVAL\nThe ship came in. People waved.\nThey went home."_s);
    EXPECT_EQ(sections[2].text, u"CHAPTER II.\nDEPARTURE\nLater they left \u2014 sadly."_s);
    // The note is not text; asked for, it ends the chapter that refers to it.
    EXPECT_EQ(sections[3].text, u"CHAPTER III. RETURN\nAnd came back."_s);
    BookImportOptions notes;
    notes.notes = true;
    // With notes on, the note's text follows a "Notes" line at the end of the chapter that links
    // to it; chapter III is expected to stay exactly as without notes.
    const BookImportResult withNotes = import(htmlBook(), notes);
    ASSERT_TRUE(withNotes.ok()) << withNotes.error.toStdString();
    EXPECT_EQ(withNotes.book.sections[1].text,
        u"CHAPTER I.\nARRIVAL\nThe ship came in. People waved.\nThey went home.\nNotes\nThe harbour of the town."_s);
    EXPECT_EQ(withNotes.book.sections[3].text, sections[3].text);
}

TEST_F(HtmlBookTest, WithoutContentsSplitsAtHeadingsElseOneChapter)
{
    // The h1 repeats the book title and the h2s are at the default split level. The h3 stays
    // inside Part Two until splitLevel is raised to 3.
    const QByteArray headings = "<html><head><title>Two Parts</title></head><body><h1>Two Parts</h1>"
                                "<h2>Part One</h2><p>First.</p><h2>Part Two</h2><p>Second.</p>"
                                "<h3>A scene</h3><p>Third.</p></body></html>";
    BookImportResult result = import(headings);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The book's own title heading joins the first part.
    EXPECT_EQ(sectionTitles(result.book), (QStringList {u"Part One"_s, u"Part Two"_s}));
    EXPECT_EQ(result.book.sections[1].text, u"Part Two\nSecond.\nA scene\nThird."_s);

    BookImportOptions deeper;
    deeper.splitLevel = 3;
    result = import(headings, deeper);
    EXPECT_EQ(sectionTitles(result.book), (QStringList {u"Part One"_s, u"Part Two"_s, u"A scene"_s}));

    // This page has no contents and no headings, so the whole page becomes one chapter named after
    // the file.
    result = import("<html><body><p>Only a letter,</p><p>two lines long.</p></body></html>");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(sectionTitles(result.book), QStringList {u"long-page"_s});
    EXPECT_EQ(result.book.sections[0].text, u"Only a letter,\ntwo lines long."_s);

    // A body that holds only a script yields no text, which is reported as an error rather than as
    // an empty book.
    result = import("<html><body><script>x()</script></body></html>");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(u"no text"_s)) << result.error.toStdString();
}

TEST_F(HtmlBookTest, ChapterTitlesFromHeadingsSubtitlesAndPictures)
{
    // A subtitle in a heading of its own joins the chapter's label; a heading
    // that is only a picture takes its description, else a number.
    const QByteArray page = "<html><body><h2>CHAPTER I.</h2><h3>Down the Rabbit-Hole</h3><p>Alice fell.</p>"
                            "<h2><img src=\"c2.png\" alt=\"The Pool of Tears\"></h2><p>She cried.</p>"
                            "<h2><img src=\"c3.png\" alt=\"\"></h2><p>They ran.</p></body></html>";
    // The h3 subtitle is appended to "CHAPTER I.", and the picture heading uses its alt text. The
    // empty alt falls back to "Chapter 3", the chapter's position counted from one.
    const BookImportResult result = import(page);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(sectionTitles(result.book),
        (QStringList {u"CHAPTER I. Down the Rabbit-Hole"_s, u"The Pool of Tears"_s, u"Chapter 3"_s}));
    // A heading that is only a picture adds no line to its chapter's text.
    EXPECT_EQ(result.book.sections[2].text, u"They ran."_s);
}

TEST_F(HtmlBookTest, EncodingFromTheMetaElementElseUtf8)
{
    // The meta charset selects windows-1252, under which these bytes become an accented e and
    // curly quotes. The second page has no meta element, so its two-byte sequence is read as
    // UTF-8.
    BookImportResult result
        = import("<html><head><meta charset=\"windows-1252\"></head><body><p>caf\xe9 \x93quoted\x94</p></body></html>");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.book.sections[0].text, u"caf\u00e9 \u201cquoted\u201d"_s);
    result = import("<html><body><p>caf\xc3\xa9</p></body></html>");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.book.sections[0].text, u"caf\u00e9"_s);
}

} // namespace
