/*
 * Tests how books from the online library's HTML, EPUB and plain-text layouts are split. The
 * header before the start marker and the licence after the end marker become sections left out by
 * default, and captions and credit lines are dropped unless asked for. Title and author come from
 * header lines, the page title or catalogue-style names. Some cases import a temporary file
 * through BookImporter::importFile, while others call the LibraryBoilerplate and BookCredits
 * helpers directly on strings.
 */
#include "BookFixtures.h"

#include "bookimport/BookCredits.h"
#include "bookimport/BookImporter.h"
#include "bookimport/LibraryBoilerplate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LibraryBookTest : public testing::Test
{
protected:
    // Writes the bytes under the given file name in the temporary folder and imports that path. A
    // failed write fails the test, but the import is still attempted.
    BookImportResult import(const QByteArray& bytes, const QString& name, const BookImportOptions& options = {})
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return BookImporter::importFile(path, options);
    }

    // Returns the text of the first section whose title matches exactly. If none matches, it
    // returns a marker naming the title, so a failing comparison shows which section was missing
    // instead of comparing against an empty string.
    static QString textOf(const ImportedBook& book, const QString& title)
    {
        for (const BookSection& section : book.sections) {
            if (section.title == title)
                return section.text;
        }
        return u"(no section %1)"_s.arg(title);
    }

    QTemporaryDir m_dir;
};

TEST_F(LibraryBookTest, CurrentLayoutLeavesOutHeaderLicenceAndCaptions)
{
    BookImportResult result = import(libraryHtmlBook(), u"pg1342-images.html"_s);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ImportedBook& book = result.book;
    EXPECT_EQ(book.title, u"Pride and Prejudice"_s);
    EXPECT_EQ(book.author, u"Jane Austen"_s);
    // A heading that is only a picture takes its contents entry.
    EXPECT_EQ(sectionTitles(book),
        (QStringList {u"library header (left out)"_s, u"Front Matter (left out)"_s, u"CHAPTER I. A Neighbour Arrives"_s,
            u"CHAPTER II."_s, u"CHAPTER III."_s, u"licence (left out)"_s}));
    // The matter tag is what tells the header and the licence apart from ordinary front matter.
    EXPECT_EQ(book.sections[0].matter, SectionMatter::LibraryHeader);
    EXPECT_EQ(book.sections[5].matter, SectionMatter::Licence);
    // The header ends with the start marker line itself and the licence starts with the end marker
    // line, so neither marker appears in kept text.
    EXPECT_TRUE(book.sections[0].text.endsWith(u"*** START OF THE PROJECT GUTENBERG EBOOK PRIDE AND PREJUDICE ***"_s));
    EXPECT_TRUE(book.sections[5].text.startsWith(u"*** END OF"_s));
    // 49 is the same count the command prints in its left-out report for this fixture.
    EXPECT_EQ(book.sections[5].wordCount, 49);
    // The drop capital keeps its letter ("A" stays a word); captions and
    // credit lines are not read.
    EXPECT_EQ(textOf(book, u"CHAPTER I. A Neighbour Arrives"_s),
        u"CHAPTER I.\nA Neighbour Arrives\nMR. BENNET was among the earliest.\nMrs. Bennet said nothing."_s);
    EXPECT_EQ(textOf(book, u"CHAPTER II."_s), u"CHAPTER II.\nMr. Bennet waited on him."_s);
    // The section title comes from the contents entry, while the text keeps the page's own
    // "Chapter III" line.
    EXPECT_EQ(textOf(book, u"CHAPTER III."_s), u"Chapter III\nA ball was held."_s);
    // No section kept by default may contain the library's name, in any letter case.
    for (const BookSection& section : book.sections) {
        if (section.keptByDefault()) {
            EXPECT_FALSE(section.text.contains(u"GUTENBERG"_s, Qt::CaseInsensitive)) << section.title.toStdString();
        }
    }

    BookImportOptions captions;
    captions.captions = true;
    // With captions on, caption and credit lines appear in the chapter text. A caption that comes
    // before chapter II's heading starts that chapter's text.
    result = import(libraryHtmlBook(), u"pg1342-images.html"_s, captions);
    EXPECT_EQ(textOf(result.book, u"CHAPTER I. A Neighbour Arrives"_s),
        u"CHAPTER I.\nA Neighbour Arrives\nMR. BENNET was among the earliest.\nHe rode a black horse.\n"
        "[Copyright 1894 by George Allen.]\nMrs. Bennet said nothing."_s);
    EXPECT_EQ(textOf(result.book, u"CHAPTER II."_s),
        u"I hope Mr. Bingley will like it.\nCHAPTER II.\nMr. Bennet waited on him."_s);
}

TEST_F(LibraryBookTest, OlderLayoutGoesByTheMarkerLinesAndHeaderLines)
{
    BookImportResult result = import(olderLibraryHtmlBook(), u"1234-h.htm"_s);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ImportedBook& book = result.book;
    // The header's lines come before the page's <title>.
    EXPECT_EQ(book.title, u"The Complete Angler"_s);
    EXPECT_EQ(book.author, u"Izaak Walton"_s);
    EXPECT_EQ(sectionTitles(book),
        (QStringList {u"library header (left out)"_s, u"THE COMPLETE ANGLER (left out)"_s, u"CHAPTER I."_s,
            u"CHAPTER II."_s, u"licence (left out)"_s}));
    EXPECT_TRUE(book.sections[0].text.endsWith(u"Produced by A. Volunteer"_s));
    EXPECT_EQ(book.sections[2].text, u"CHAPTER I.\nPiscator. You are well overtaken, gentlemen."_s);
    EXPECT_EQ(book.sections[3].text, u"CHAPTER II.\nVenator. I thank you, good master."_s);
    // In the older layout, the licence starts at the closing line that comes before the end
    // marker.
    EXPECT_TRUE(book.sections[4].text.startsWith(u"End of the Project Gutenberg EBook"_s));

    BookImportOptions captions;
    captions.captions = true;
    // With captions on, the older layout's caption is read as the last line of chapter I.
    result = import(olderLibraryHtmlBook(), u"1234-h.htm"_s, captions);
    EXPECT_EQ(
        result.book.sections[2].text, u"CHAPTER I.\nPiscator. You are well overtaken, gentlemen.\nThe River Lea"_s);
}

TEST_F(LibraryBookTest, EpubOfBothLayouts)
{
    // Both marker layouts inside an EPUB must give the same sections, titles and licence bounds.
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "current layout" : "older layout");
        const BookImportResult result = import(makeZip(libraryEpubBook(current)), u"pg1234.epub"_s);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const ImportedBook& book = result.book;
        EXPECT_EQ(book.author, u"Izaak Walton"_s);
        // The unmarked page of links is a contents list; the title page is
        // left out as front matter.
        EXPECT_EQ(sectionTitles(book),
            (QStringList {u"library header (left out)"_s, u"The Complete Angler (left out)"_s, u"Contents (left out)"_s,
                u"Chapter I"_s, u"Chapter II"_s, u"licence (left out)"_s}));
        // The title comes from the contents entry "Chapter II", while the text keeps the heading
        // "CHAPTER II.".
        EXPECT_EQ(book.sections[4].text, u"CHAPTER II.\nI thank you, good master."_s);
        EXPECT_TRUE(book.sections[5].text.startsWith(u"*** END OF"_s));
        EXPECT_TRUE(book.sections[5].text.endsWith(u"terms of the Full License."_s));
    }
}

// The older layout's closing line names the book instead of saying "EBook";
// just before the end marker, it belongs to the licence all the same.
TEST_F(LibraryBookTest, ClosingLineWithTheTitleBelongsToTheLicence)
{
    const QString text = u"*** START OF THIS PROJECT GUTENBERG EBOOK ALICE ***\n\nCHAPTER I.\nThe end of the story.\n\n"
                         u"End of Project Gutenberg's Alice's Adventures in Wonderland, by Lewis Carroll\n\n"
                         u"*** END OF THIS PROJECT GUTENBERG EBOOK ALICE'S ADVENTURES IN WONDERLAND ***\n"
                         u"The licence.\n"_s;
    // Here the body stops before the closing line, and the licence begins with that line.
    const LibraryTextParts parts = LibraryBoilerplate::splitPlainText(text);
    EXPECT_TRUE(parts.body.endsWith(u"The end of the story.\n"_s)) << parts.body.toStdString();
    EXPECT_TRUE(parts.licence.startsWith(u"End of Project Gutenberg's Alice's"_s));

    // The same text is rebuilt as one escaped paragraph per non-empty line, to check that the HTML
    // import also puts the closing line in the licence.
    QString page = u"<html><body>"_s;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        page += u"<p>"_s + line.toHtmlEscaped() + u"</p>"_s;
    const BookImportResult result = import((page + u"</body></html>"_s).toUtf8(), u"alice.html"_s);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // section(u'\n', 0, 0) takes only the licence's first line.
    EXPECT_EQ(textOf(result.book, u"licence"_s).section(u'\n', 0, 0),
        u"End of Project Gutenberg's Alice's Adventures in Wonderland, by Lewis Carroll"_s);
    EXPECT_FALSE(result.book.sections[1].text.contains(u"End of Project"_s))
        << result.book.sections[1].text.toStdString();
}

TEST_F(LibraryBookTest, PlainTextSplitsAtTheMarkers)
{
    // libraryTextBook is split at its marker lines into header, body and licence.
    const LibraryTextParts parts = LibraryBoilerplate::splitPlainText(libraryTextBook());
    EXPECT_TRUE(parts.hasBoilerplate());
    EXPECT_TRUE(parts.header.endsWith(u"Another Volunteer"_s));
    EXPECT_TRUE(parts.body.startsWith(u"THE COMPLETE ANGLER"_s));
    EXPECT_TRUE(parts.body.endsWith(u"Venator. I thank you.\n"_s));
    EXPECT_TRUE(parts.licence.startsWith(u"End of the Project Gutenberg EBook"_s));
    // headerField looks a field up by name among the header's lines.
    const QStringList header = parts.header.split(u'\n');
    EXPECT_EQ(LibraryBoilerplate::headerField(header, u"Title"_s),
        u"The Complete Angler or the Contemplative Man's Recreation"_s);
    EXPECT_EQ(LibraryBoilerplate::headerField(header, u"Author"_s), u"Izaak Walton"_s);

    // With false, false, illustration markers are removed together with their text. With true,
    // true, a marker spanning two lines becomes its caption on one line: "[Illustration: The
    // River\nLea]" gives "The River Lea".
    EXPECT_EQ(LibraryBoilerplate::withoutIllustrationMarkers(parts.body, false, false),
        u"THE COMPLETE ANGLER\n\nPiscator. You are well overtaken.\n\nVenator. I thank you.\n"_s);
    EXPECT_EQ(LibraryBoilerplate::withoutIllustrationMarkers(u"A\n[Illustration: The River\nLea]\nB"_s, true, true),
        u"A\nThe River Lea\nB"_s);

    // A text without the markers is all book; so is one where they would leave nothing.
    EXPECT_FALSE(LibraryBoilerplate::splitPlainText(u"Just a letter.\n"_s).hasBoilerplate());
    // Here the start marker is followed by nothing, so splitting would leave no body and the text
    // counts as all book.
    EXPECT_FALSE(LibraryBoilerplate::splitPlainText(u"Notes\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\n"_s)
                     .hasBoilerplate());
}

TEST(BookCreditsTest, NamesAndPageTitles)
{
    // A catalogue name in "Surname, Given, years" form becomes given name then surname, without
    // the dates. A parenthesised expansion is dropped and a "Jr." suffix moves to the end. A name
    // without commas is returned unchanged.
    const std::vector<std::pair<QString, QString>> names {{u"Austen, Jane, 1775-1817"_s, u"Jane Austen"_s},
        {u"Carroll, Lewis, 1832-1898"_s, u"Lewis Carroll"_s}, {u"Homer"_s, u"Homer"_s},
        {u"Wells, H. G. (Herbert George), 1866-1946"_s, u"H. G. Wells"_s},
        {u"King, Martin Luther, Jr., 1929-1968"_s, u"Martin Luther King Jr."_s}, {u"Jane Austen"_s, u"Jane Austen"_s}};
    for (const auto& [catalogued, spoken] : names)
        EXPECT_EQ(BookCredits::personName(catalogued), spoken) << catalogued.toStdString();

    // Wording that names the library is stripped, and a trailing ", by Name" becomes the author,
    // with a trailing "." or ";" trimmed. With no "by" part, the author is empty.
    const std::vector<std::tuple<QString, QString, QString>> titles {
        {u"The Project Gutenberg eBook of Pride and prejudice, by Jane Austen."_s, u"Pride and prejudice"_s,
            u"Jane Austen"_s},
        {u"Alice\u2019s Adventures in Wonderland | Project Gutenberg"_s, u"Alice\u2019s Adventures in Wonderland"_s,
            QString()},
        {u"The Complete Angler;, by Isaak Walton."_s, u"The Complete Angler"_s, u"Isaak Walton"_s},
        {u"Project Gutenberg's Alice's Adventures in Wonderland, by Lewis Carroll"_s,
            u"Alice's Adventures in Wonderland"_s, u"Lewis Carroll"_s},
        {u"A Study in Scarlet"_s, u"A Study in Scarlet"_s, QString()}};
    for (const auto& [page, title, author] : titles) {
        const BookCredits credits = BookCredits::fromPageTitle(page);
        EXPECT_EQ(credits.title, title) << page.toStdString();
        EXPECT_EQ(credits.author, author) << page.toStdString();
    }
}

TEST_F(LibraryBookTest, TheSharedSample)
{
    // QUILL_TEST_DATA_DIR is a path fixed at build time; the whole sample file is read into memory
    // and imported.
    QFile sample(QStringLiteral(QUILL_TEST_DATA_DIR "/pg11-images.html"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const BookImportResult result = import(sample.readAll(), u"pg11-images.html"_s);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ImportedBook& book = result.book;
    EXPECT_EQ(book.title, u"Alice's Adventures in Wonderland"_s);
    EXPECT_EQ(book.author, u"Lewis Carroll"_s);
    QStringList kept;
    for (const BookSection& section : book.sections) {
        if (section.keptByDefault()) {
            kept.append(section.title);
            EXPECT_FALSE(section.text.contains(u"Gutenberg"_s, Qt::CaseInsensitive)) << section.title.toStdString();
        }
    }
    // Twelve sections are expected to be kept, running from the first chapter to the last.
    ASSERT_EQ(kept.size(), 12);
    EXPECT_EQ(kept.front(), u"CHAPTER I. Down the Rabbit-Hole"_s);
    EXPECT_EQ(kept.back(), u"CHAPTER XII. Alice\u2019s Evidence"_s);
    // The first section must be tagged as the library header and the last as the licence.
    EXPECT_EQ(book.sections.front().matter, SectionMatter::LibraryHeader);
    EXPECT_EQ(book.sections.back().matter, SectionMatter::Licence);
}

} // namespace
