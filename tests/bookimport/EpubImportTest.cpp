/*
 * Imports EPUB files built in memory from the fixtures and checks what BookImporter returns:
 * metadata, cover, section titles with their default keep marks, and text prepared for reading
 * aloud. import zips the entries and passes them to importBytes, which writes the bytes under a
 * given name in a temporary folder and imports that path, so the extension is part of each case.
 * Later tests change single entries of epub3Book to show that damaged, protected, oversized or
 * entry-escaping books are refused with a message, and that a page declaring nested entities is
 * still read.
 */
#include "BookFixtures.h"

#include "bookimport/BookImporter.h"
#include "bookimport/ZipArchive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class EpubImportTest : public testing::Test
{
protected:
    // Each call writes book.epub, replacing the previous file in the same folder.
    BookImportResult import(const ZipEntries& entries, const BookImportOptions& options = {})
    {
        return importBytes(makeZip(entries), u"book.epub"_s, options);
    }

    // The name sets the extension the importer sees; the cases using "book.xyz" and "page.xhtml"
    // depend on it.
    BookImportResult importBytes(const QByteArray& bytes, const QString& name, const BookImportOptions& options = {})
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return BookImporter::importFile(path, options);
    }

    // Removed with the fixture, so written books do not outlive the test.
    QTemporaryDir m_dir;
};

TEST_F(EpubImportTest, Epub3TakesMetadataNavigationLabelsAndMarks)
{
    const BookImportResult result = import(epub3Book());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ImportedBook& book = result.book;
    // The format string tells EPUB 3 from EPUB 2, as the EPUB 2 test shows.
    EXPECT_EQ(book.format, u"EPUB 3"_s);
    EXPECT_EQ(book.title, u"Night Verses"_s);
    EXPECT_EQ(book.author, u"Ada Quill"_s);
    EXPECT_EQ(book.language, u"en"_s);
    EXPECT_EQ(book.coverMediaType, u"image/png"_s);
    EXPECT_EQ(book.cover, QByteArray("\x89PNG fake", 9));
    // The title page (epub:type) and the navigation document are left out.
    EXPECT_EQ(sectionTitles(book),
        (QStringList {u"Night Verses (left out)"_s, u"Contents (left out)"_s, u"The First Night"_s, u"Poems"_s}));
}

TEST_F(EpubImportTest, TextReadsCleanlyAloud)
{
    const BookImportResult result = import(epub3Book());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.book.sections.size(), 4u);
    // Index 2, because the title page and the nav document come first in the spine.
    const BookSection& chapter = result.book.sections[2];
    // No note markers, page numbers, footnotes, scripts, styles or hidden
    // text; entities decoded, soft hyphen gone, blanks collapsed.
    EXPECT_EQ(chapter.text,
        u"Chapter One\nIt was a dark and stormy night. Nobody slept.\nRain fell on the & roofs <all night>."_s);
    // Splitting the text above at blanks gives 19 words, counting "&" as one, so markup, note
    // markers and hidden text add nothing.
    EXPECT_EQ(chapter.wordCount, 19);
    // Verse keeps its line breaks; each poem's title has a line of its own.
    EXPECT_EQ(result.book.sections[3].text,
        u"The Owl\nThe owl is out,\nthe night is long,\nand I am here.\nThe Moon\nRound moon,\nover me."_s);
}

TEST_F(EpubImportTest, SplitsAtADeeperNavigationLevelOnRequest)
{
    BookImportOptions options;
    // Level 2 splits "Poems" into its two poems, giving five sections instead of four; each poem's
    // section starts with its own title.
    options.splitLevel = 2;
    const BookImportResult result = import(epub3Book(), options);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(sectionTitles(result.book),
        (QStringList {u"Night Verses (left out)"_s, u"Contents (left out)"_s, u"The First Night"_s, u"The Owl"_s,
            u"The Moon"_s}));
    EXPECT_EQ(result.book.sections[4].text, u"The Moon\nRound moon,\nover me."_s);
}

TEST_F(EpubImportTest, Epub2WithOnlyAnNcx)
{
    const BookImportResult result = import(epub2Book());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const ImportedBook& book = result.book;
    EXPECT_EQ(book.format, u"EPUB 2"_s);
    EXPECT_EQ(book.title, u"Old Tales"_s);
    EXPECT_EQ(book.author, u"Ben Reed"_s); // the illustrator is not the author
    // Found without an epub:type mark.
    EXPECT_EQ(book.cover, QByteArray("JPEG"));
    // Copyright page from the guide; "Contents" by its label; the file the
    // NCX does not name continues "The Smith".
    EXPECT_EQ(sectionTitles(book),
        (QStringList {
            u"Legal Notice (left out)"_s, u"Contents (left out)"_s, u"The Miller"_s, u"The Smith"_s, u"The Weaver"_s}));
    // The chapter's text runs on through the file that the NCX leaves out.
    EXPECT_EQ(book.sections[3].text, u"II. The Smith\nA smith beat the iron.\nAnd the sparks flew."_s);
    // Not well-formed XHTML is read by the forgiving parser.
    EXPECT_EQ(book.sections[4].text, u"III. The Weaver\nA weaver wove\nall day."_s);
}

// The only encryption method named here is the font embedding algorithm, applied to a font file,
// so the book still imports; compare the aes128-cbc entry in the next test.
TEST_F(EpubImportTest, FontObfuscationIsNotCopyProtection)
{
    ZipEntries entries = epub3Book();
    entries.push_back(
        {u"META-INF/encryption.xml"_s, R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
 xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData><enc:EncryptionMethod
 Algorithm="http://www.idpf.org/2008/embedding"/><enc:CipherData><enc:CipherReference URI="OEBPS/fonts/a.otf"/>
 </enc:CipherData></enc:EncryptedData></encryption>)"});
    const BookImportResult result = import(entries);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
}

// Each bad book is refused with a message that says what is wrong.
TEST_F(EpubImportTest, BadBooksAreRefusedWithAClearMessage)
{
    // Appends one entry to the EPUB 3 fixture.
    const auto with = [](const QString& name, const QByteArray& bytes) {
        ZipEntries entries = epub3Book();
        entries.push_back({name, bytes});
        return makeZip(entries);
    };
    // Swaps the bytes of a named entry and keeps the entry order.
    const auto replaced = [](const QString& name, const QByteArray& bytes) {
        ZipEntries entries = epub3Book();
        for (auto& entry : entries) {
            if (entry.first == name)
                entry.second = bytes;
        }
        return makeZip(entries);
    };
    // The container names a package file that the archive does not hold.
    ZipEntries missingPackage = epubFrame(u"OEBPS/missing.opf"_s);
    // A real cipher applied to a chapter document; this counts as DRM.
    const QByteArray drm = R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
 xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData><enc:EncryptionMethod
 Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/><enc:CipherData>
 <enc:CipherReference URI="OEBPS/text/chapter%201.xhtml"/></enc:CipherData></enc:EncryptedData></encryption>)";
    // One byte over the per-entry cap; because it is all spaces, it compresses to a small file.
    const QByteArray bomb(ZipArchive::kMaxEntryBytes + 1, ' ');

    // Each case holds the file bytes, the name they are written as, and a part of the expected
    // message. The same text gets a different message as "book.epub" and as "book.xyz".
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString name;
        const char* message;
    } cases[] = {
        {"plain text", "just some words", u"book.epub"_s, "not a ZIP archive"},
        {"unknown kind", "just some words", u"book.xyz"_s, "not a book that can be imported"},
        {"empty file", "", u"book.epub"_s, "is empty"},
        {"truncated ZIP", makeZip(epub3Book()).left(200), u"book.epub"_s, "damaged"},
        {"ZIP, not EPUB", makeZip({{u"notes.txt"_s, "hello"}}), u"book.epub"_s, "not an EPUB book"},
        {"missing package", makeZip(missingPackage), u"book.epub"_s, "is missing"},
        {"broken package", replaced(u"OEBPS/content.opf"_s, "<package><metadata>"), u"book.epub"_s, "is broken"},
        {"DRM", with(u"META-INF/encryption.xml"_s, drm), u"book.epub"_s, "protected by DRM"},
        {"entry leaving the archive", with(u"../../evil.txt"_s, "x"), u"book.epub"_s, "leaves the archive"},
        {"reference leaving the archive",
            replaced(u"OEBPS/content.opf"_s, R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0">
<metadata/><manifest><item id="a" href="../../../etc/passwd" media-type="application/xhtml+xml"/></manifest>
<spine><itemref idref="a"/></spine></package>)"),
            u"book.epub"_s, "points outside the book"},
        {"ZIP bomb", with(u"OEBPS/text/huge.xhtml"_s, bomb), u"book.epub"_s, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QByteArray bytes = test.bytes;
        QString message = QString::fromUtf8(test.message);
        // The bytes for this case are rebuilt here. Its table message is empty, and contains("")
        // would match any error, so the message is set to "ZIP bomb".
        if (QByteArray(test.what) == "ZIP bomb") {
            // The huge entry must be in the reading order to be read at all.
            ZipEntries entries = epub3Book();
            entries.push_back({u"OEBPS/text/huge.xhtml"_s, bomb});
            for (auto& entry : entries) {
                // The package gets a manifest item "huge" and a spine itemref after c2.
                if (entry.first == u"OEBPS/content.opf"_s)
                    entry.second.replace("<itemref idref=\"c2\"/>", "<itemref idref=\"c2\"/><itemref idref=\"huge\"/>")
                        .replace("</manifest>",
                            "<item id=\"huge\" href=\"text/huge.xhtml\" "
                            "media-type=\"application/xhtml+xml\"/></manifest>");
            }
            bytes = makeZip(entries);
            EXPECT_LT(bytes.size(), 1024 * 1024); // a small file ...
            message = u"ZIP bomb"_s; // ... that would inflate past the cap
        }
        const BookImportResult result = importBytes(bytes, test.name);
        EXPECT_FALSE(result.ok());
        // Only part of the message is required, so the wording around it can change.
        EXPECT_TRUE(result.error.contains(message)) << result.error.toStdString();
    }
}

// A page with a "billion laughs" subset is refused by the XML parser and
// read by the HTML parser: without the subset, so no declaration is spoken,
// and with the page's own text. A title with an escape sequence and a line
// break (here from the file's name) comes without them.
TEST_F(EpubImportTest, AnEntityBombsDeclarationsAreNotTextAndTitlesHaveNoControls)
{
    // The "]>" in a's quoted value and the "]" in the comment below are not the subset's end; the
    // subset ends at the "]>" after the comment.
    QByteArray bomb = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html [\n <!ENTITY a \"lol]>\">\n";
    // Entities b to j each expand to ten copies of the one before (one reference, plus nine more
    // made by replacing the nine x's), so &j; stands for 10^9 copies of a's value.
    for (char name = 'b'; name <= 'j'; ++name)
        bomb += QByteArray(" <!ENTITY ") + name + " \"" + QByteArray("&") + char(name - 1) + ";"
            + QByteArray(9, 'x').replace("x", QByteArray("&") + char(name - 1) + ";") + "\">\n";
    bomb += " <!-- ] not the end -->\n]>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>One</title></head>"
            "<body><h2>Chapter One</h2><p>Kept words.</p><p>&j;</p></body></html>";
    ZipEntries entries = epub3Book();
    for (auto& entry : entries) {
        if (entry.first == u"OEBPS/text/chapter 1.xhtml"_s)
            entry.second = bomb;
    }
    const BookImportResult result = import(entries);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Found by its words rather than by index.
    const auto chapter = std::find_if(result.book.sections.begin(), result.book.sections.end(),
        [](const BookSection& section) { return section.text.contains(u"Kept words."_s); });
    ASSERT_NE(chapter, result.book.sections.end());
    EXPECT_FALSE(chapter->text.contains(u"ENTITY"_s)) << chapter->text.toStdString();
    EXPECT_FALSE(chapter->text.contains(u"lol"_s)) << chapter->text.toStdString();
    EXPECT_TRUE(chapter->text.startsWith(u"Chapter One"_s)) << chapter->text.toStdString();

    // The same page as a file of its own, which the parsers read a piece at a time.
    const BookImportResult page = importBytes(bomb, u"page.xhtml"_s);
    ASSERT_TRUE(page.ok()) << page.error.toStdString();
    QString text;
    for (const BookSection& section : page.book.sections)
        text += section.text;
    // As its own file, the page's text is gathered from all sections and must begin with the
    // heading and the paragraph.
    EXPECT_TRUE(text.startsWith(u"Chapter One\nKept words."_s)) << text.toStdString();

    // The file name holds an escape character and a newline. The expected title has the escape
    // dropped, the newline turned into a space and ".md" removed.
    const BookImportResult named = importBytes("Some words.\n", u"Night\x1b[2J\nVerses.md"_s);
    ASSERT_TRUE(named.ok()) << named.error.toStdString();
    EXPECT_EQ(named.book.title, u"Night[2J Verses"_s);
}

} // namespace
