#include "BookFixtures.h"

#include "bookimport/BookImporter.h"
#include "bookimport/PdfPageFurniture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(QUILL_TEST_DATA_DIR "/pdf/") + QString::fromLatin1(name);
}

// The kept chapters' text, an empty line between chapters.
QString kept(const ImportedBook& book)
{
    QString text;
    for (const BookSection& section : book.sections) {
        if (section.keptByDefault())
            text += section.text + u"\n\n"_s;
    }
    return text;
}

QStringList keptTitles(const ImportedBook& book)
{
    QStringList titles;
    for (const BookSection& section : book.sections) {
        if (section.keptByDefault())
            titles.append(section.title);
    }
    return titles;
}

// One fixture a layout rule (tests/bookimport/data/pdf/README.md says how each was made).
struct LayoutCase
{
    const char* file;
    int splitLevel;
    QStringList chapters; // the chapters kept, in order
    QStringList heard; // in this order in the kept text
    QStringList notHeard;
    bool notes = false; // --notes
};

class PdfLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PdfLayoutTest, ReadsAsAListenerNeedsIt)
{
    const LayoutCase& test = GetParam();
    BookImportOptions options;
    options.splitLevel = test.splitLevel;
    options.notes = test.notes;
    const BookImportResult result = BookImporter::importFile(fixture(test.file), options);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.book.format, u"PDF"_s);
    EXPECT_EQ(keptTitles(result.book), test.chapters);
    const QString text = kept(result.book);
    qsizetype at = 0;
    for (const QString& phrase : test.heard) {
        const qsizetype found = text.indexOf(phrase, at);
        EXPECT_GE(found, 0) << phrase.toStdString() << " missing or out of order in:\n" << text.toStdString();
        at = std::max(at, found);
    }
    for (const QString& phrase : test.notHeard)
        EXPECT_FALSE(text.contains(phrase)) << phrase.toStdString() << " is read in:\n" << text.toStdString();
    // No word is left broken at a line end, and no page or line number stands alone.
    EXPECT_FALSE(text.contains(QRegularExpression(u"\\w- \\p{Ll}"_s))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(u"(?<!Chapter)(^|\\s)\\d{1,3}(\\s|$)"_s))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PdfLayoutTest,
    testing::Values(
        // calibre: running heads "Title — Chapter", page numbers, the outline.
        LayoutCase {"calibre-heads.pdf", 0,
            {u"CHAPTER I. Down the Rabbit-Hole"_s, u"CHAPTER II. The Pool of Tears"_s,
                u"CHAPTER III. A Caucus-Race and a Long Tale"_s},
            {u"Alice was beginning to get very tired"_s, u"waistcoat-pocket"_s, u"“Curiouser and curiouser!”"_s,
                u"Edwin and Morcar, the earls of Mercia and Northumbria"_s},
            {u"Wonderland —"_s}},
        // Two columns, the second started at the top; a notice at the first column's foot.
        LayoutCase {"columns.pdf", 0, {u"The Rabbit Sends in a Little Bill"_s},
            {u"The Rabbit Sends in a Little Bill\nIt was the White Rabbit"_s, u"hurried upstairs"_s,
                u"found the fan and gloves."_s},
            {u"Permission to copy"_s}},
        // Three columns, each read to its foot before the next.
        LayoutCase {"threecolumns.pdf", 0, {u"The Rabbit Sends in a Little Bill"_s},
            {u"that it was looking for the fan and the pair of white kid gloves, and she very good-naturedly began"_s,
                u"nowhere to be seen—everything seemed to have changed since her swim"_s,
                u"without trying to explain the mistake it had made.\n“He took me for his housemaid,”"_s,
                u"found the fan and gloves."_s},
            {}},
        // Note markers after words and the notes at the page's foot.
        LayoutCase {"footnotes.pdf", 0, {u"footnotes"_s},
            {u"in silence: at last"_s, u"rather shyly, “I—I hardly know"_s, u"you see."_s},
            {u"narrator"_s, u"strangers"_s}},
        // Labels along the margins, turned a quarter, half and three quarters of a
        // turn; the word of one letter among them ("B") is turned as its line is.
        LayoutCase {"turned.pdf", 0, {u"turned"_s}, {u"There was a table set out"_s, u"talking over its head."_s},
            {u"Review"_s, u"Printed"_s, u"shelf"_s, u"library"_s, u"\nB"_s}},
        // A reader's comment and a filled-in form field laid over the page: not the book's text.
        LayoutCase {"annotated.pdf", 0, {u"annotated"_s},
            {u"resting their elbows on it, and talking over its head.\nReader:\nThe table was a large one"_s},
            {u"editor"_s, u"Borrowed"_s}},
        // Line numbers down the margin.
        LayoutCase {"linenumbers.pdf", 0, {u"linenumbers"_s}, {u"For a minute or two"_s, u"entangled together."_s}, {}},
        // Words hyphenated by TeX joined; the compound "arm-chair" keeps its hyphen.
        LayoutCase {"hyphenation.pdf", 0, {u"hyphenation"_s},
            {u"a Dormouse was sitting"_s, u"uncomfortable for the Dormouse"_s, u"a large arm-chair"_s}, {}},
        // No outline: chapters from the headings' size.
        LayoutCase {"headings.pdf", 0,
            {u"CHAPTER VIII. The Queen’s Croquet-Ground"_s, u"CHAPTER IX. The Mock Turtle’s Story"_s,
                u"CHAPTER X. The Lobster Quadrille"_s},
            {u"A large rose-tree"_s, u"you dear old thing"_s, u"The Mock Turtle sighed deeply"_s}, {}},
        // A printer's proof: slug lines and crop marks, a stamp, running heads,
        // line numbers, hyphenation, a note; its nested outline split at --level 2.
        LayoutCase {"proof.pdf", 2,
            {u"The Mock Turtle's Story"_s, u"The Duchess"_s, u"The Queen"_s, u"The Lobster Quadrille"_s, u"The Dance"_s,
                u"The Song"_s},
            {u"walked off together."_s, u"people knew that"_s, u"The Mock Turtle sighed deeply"_s},
            {u"PROOF"_s, u"proof"_s, u"croquet-ground."_s, u"Alice’s Adventures in Wonderland\n"_s}},
        // With --notes, the notes at the end of their chapter; a chapter's
        // label ("Chapter 2") starts it; a section's number stays a word.
        LayoutCase {"footnotes.pdf", 0, {u"footnotes"_s},
            {u"rather shyly, “I—I hardly know"_s,
                u"said the Caterpillar.\nNotes\nThe narrator does not say how long the silence lasted.\n"
                "Alice is often shy with strangers.\n\n"_s},
            {}, true},
        LayoutCase {"proof.pdf", 2,
            {u"The Mock Turtle's Story"_s, u"The Duchess"_s, u"The Queen"_s, u"The Lobster Quadrille"_s, u"The Dance"_s,
                u"The Song"_s},
            {u"Chapter 1\nThe Mock Turtle’s Story\n\n1.1 The Duchess\n"_s,
                u"you know—”\nNotes\nThe Duchess had been ordered to the croquet-ground.\n\n1.2 The Queen"_s,
                u"as she spoke.\n\nChapter 2\nThe Lobster Quadrille\n\n2.1 The Dance"_s},
            {u"PROOF"_s}, true}));

// A bad file: a message saying what is wrong, and no book.
struct BadCase
{
    const char* file;
    QString message;
};

class PdfBadFileTest : public testing::TestWithParam<BadCase>
{
};

TEST_P(PdfBadFileTest, SaysWhatIsWrong)
{
    const BookImportResult result = BookImporter::importFile(fixture(GetParam().file));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.book.sections.empty());
    EXPECT_TRUE(result.error.contains(GetParam().message)) << result.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PdfBadFileTest,
    testing::Values(BadCase {"scan.pdf", u"ocrmypdf"_s}, BadCase {"encrypted.pdf", u"password"_s},
        BadCase {"truncated.pdf", u"cut short"_s}));

TEST(PdfImportTest, FileNamedPdfThatIsNotOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.pdf"_s);
    ASSERT_TRUE(writeBytes(path, "Just some notes, not a PDF.\n"));
    const BookImportResult result = BookImporter::importFile(path);
    EXPECT_TRUE(result.error.contains(u"not a PDF"_s)) << result.error.toStdString();
    EXPECT_TRUE(BookImporter::isBookFileName(u"Book.PDF"_s));
}

// Poppler reorders right-to-left text for display, its boxes not: no word of
// such a page may be lost on the way (the page draws 53 words: the text's 52
// and the page number, as pdftotext counts them).
TEST(PdfImportTest, RightToLeftPageLosesNoWord)
{
    const BookImportResult result = BookImporter::importFile(fixture("hebrew.pdf"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    int words = 0;
    for (const BookSection& section : result.book.sections)
        words += section.wordCount;
    EXPECT_EQ(words, 53) << kept(result.book).toStdString();
}

TEST(PdfImportTest, RepeatedLinesAreComparedWithNumbersMasked)
{
    EXPECT_EQ(PdfPageFurniture::masked(u"  Page 12 of 300 "_s), u"page # of #"_s);
    EXPECT_EQ(PdfPageFurniture::masked(u"xiv"_s), u"#"_s);
    EXPECT_TRUE(PdfPageFurniture::similar(
        u"alice's adventures in wonderland — the"_s, u"alice's adventures in wonderland —"_s));
    EXPECT_FALSE(PdfPageFurniture::similar(u"she went on again"_s, u"she had never been"_s));
}

} // namespace
