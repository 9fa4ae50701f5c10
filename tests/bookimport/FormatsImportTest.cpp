/*
 * Checks the importers for formats other than EPUB against fixture files under
 * QUILL_TEST_DATA_DIR/formats. Converted copies of one book must give the EPUB's chapters, formats
 * are recognised by content rather than by extension, notes appear only when asked for and at the
 * end of their chapter, and Word and Markdown markup does not reach the text. The helpers load
 * fixtures, keep only the sections kept by default, split text into words and join the kept text.
 * The last test runs the command-line program on bad files and checks its exit code, its error
 * message and that no library file appears.
 */
#include "BookFixtures.h"

#include "bookimport/BookImporter.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString& name)
{
    // QUILL_TEST_DATA_DIR must be a string literal, since it is joined to "/formats/" at compile
    // time.
    return QStringLiteral(QUILL_TEST_DATA_DIR "/formats/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    // A fixture that cannot be opened fails the current test without stopping it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The sections a new book gets by default.
std::vector<BookSection> kept(const ImportedBook& book)
{
    std::vector<BookSection> sections;
    for (const BookSection& section : book.sections) {
        if (section.keptByDefault())
            sections.push_back(section);
    }
    return sections;
}

QStringList words(const QString& text)
{
    // Splits at any run of whitespace and drops empty pieces, so line breaks and doubled blanks do
    // not change counts; empty text gives an empty list.
    return text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

QString allText(const ImportedBook& book)
{
    QStringList texts;
    for (const BookSection& section : kept(book))
        texts.append(section.text);
    // Sections are joined with a newline, so a phrase at the end of one chapter is followed by
    // "\n" unless it ends the whole text.
    return texts.join(u'\n');
}

BookImportResult importFixture(const QString& name, const BookImportOptions& options = {})
{
    // The result is returned even on failure, so callers can still ASSERT on it.
    BookImportResult result = BookImporter::importFile(fixture(name), options);
    EXPECT_TRUE(result.ok()) << name.toStdString() << ": " << result.error.toStdString();
    return result;
}

// Each suffix names a fixture alice.<suffix> that was converted from alice.epub.
const char* const kFormats[] = {"docx", "odt", "fb2", "md", "mobi", "azw3"};

// A book converted by pandoc and calibre from an EPUB imports with the EPUB's
// chapters: the same titles, each chapter's words within 3 % and its first
// and last words the same.
TEST(FormatsImportTest, ConvertedBooksMatchTheirEpub)
{
    const BookImportResult epub = importFixture(u"alice.epub"_s);
    const std::vector<BookSection> chapters = kept(epub.book);
    // The EPUB gives three kept chapters; every converted copy must give the same number.
    ASSERT_EQ(chapters.size(), 3u);
    for (const char* suffix : kFormats) {
        SCOPED_TRACE(suffix);
        const BookImportResult result = importFixture(u"alice."_s + QLatin1String(suffix));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.book.title, u"Alice's Adventures in Wonderland"_s);
        EXPECT_EQ(result.book.author, u"Lewis Carroll"_s);
        const std::vector<BookSection> converted = kept(result.book);
        ASSERT_EQ(converted.size(), chapters.size());
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            SCOPED_TRACE(chapters[i].title.toStdString());
            EXPECT_EQ(converted[i].title, chapters[i].title);
            const QStringList expected = words(chapters[i].text);
            const QStringList got = words(converted[i].text);
            // The tolerance is 3 % of the EPUB's count, so a chapter of 1000 words may have 970 to
            // 1030.
            EXPECT_NEAR(double(got.size()), double(expected.size()), 0.03 * expected.size());
            // The first eight words must match exactly.
            EXPECT_EQ(got.mid(0, 8), expected.mid(0, 8));
            // mid with one argument runs to the end, so this compares the last eight words.
            EXPECT_EQ(got.mid(got.size() - 8), expected.mid(expected.size() - 8));
        }
    }
}

TEST(FormatsImportTest, FormatsAreToldApartByContent)
{
    QTemporaryDir dir;
    // A zipped FictionBook, an EPUB named as a Word document, an ODT named as an EPUB.
    const struct
    {
        QByteArray bytes;
        QString name;
        const char* format;
    } cases[] = {
        {makeZip({{u"alice.fb2"_s, fixtureBytes(u"alice.fb2"_s)}}), u"alice.fb2.zip"_s, "FB2"},
        {fixtureBytes(u"alice.epub"_s), u"alice.docx"_s, "EPUB 3"},
        {fixtureBytes(u"alice.odt"_s), u"alice.epub"_s, "ODT"},
        {fixtureBytes(u"alice.azw3"_s), u"alice.bin"_s, "AZW3"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        const QString path = dir.filePath(test.name);
        ASSERT_TRUE(writeBytes(path, test.bytes));
        const BookImportResult result = BookImporter::importFile(path);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        // The expected format comes from the content: a zipped FictionBook gives "FB2", and an
        // EPUB named .docx gives "EPUB 3".
        EXPECT_EQ(result.book.format, QLatin1String(test.format));
        EXPECT_EQ(kept(result.book).size(), 3u);
    }
    // A double extension counts as a book file name.
    EXPECT_TRUE(BookImporter::isBookFileName(u"Emma.fb2.zip"_s));
    EXPECT_TRUE(BookImporter::fileNamePatterns().contains(u"*.pdf"_s));
}

// Note marks are never read; the notes only with `notes`, at the end of the
// chapter that refers to them, after "Notes".
TEST(FormatsImportTest, NotesAreReadAtTheirChaptersEndOnlyWhenAsked)
{
    BookImportOptions withNotes;
    withNotes.notes = true;
    // Unlike kFormats, this list includes epub.
    for (const char* suffix : {"epub", "docx", "odt", "fb2", "md", "mobi", "azw3"}) {
        SCOPED_TRACE(suffix);
        const QString name = u"notes."_s + QLatin1String(suffix);
        const BookImportResult plain = importFixture(name);
        EXPECT_EQ(plain.book.title, u"The Lighthouse Keeper"_s);
        EXPECT_EQ(plain.book.author, u"Mara Quill"_s);
        const QString text = allText(plain.book);
        // The words run straight across the place where the note mark stood.
        EXPECT_TRUE(text.contains(u"for forty years. The lamp"_s)) << text.toStdString();
        // The phrase ends either a line or the whole joined text, when it closes the last kept
        // chapter.
        EXPECT_TRUE(text.contains(u"on the landing.\n"_s) || text.endsWith(u"on the landing."_s));
        // Without the option, neither the note's words nor the "Notes" heading appear.
        EXPECT_FALSE(text.contains(u"harbour wall"_s));
        EXPECT_FALSE(text.contains(u"Notes"_s));

        const std::vector<BookSection> chapters = kept(importFixture(name, withNotes).book);
        ASSERT_EQ(chapters.size(), 2u);
        EXPECT_EQ(chapters[0].title, u"The Storm"_s);
        // The note follows a "Notes" line at the end of its own chapter.
        EXPECT_TRUE(chapters[0].text.endsWith(
            u"waited for the ships.\nNotes\nThe light was first lit in the spring of the year the harbour wall was built."_s))
            << chapters[0].text.toStdString();
        // Both of the second chapter's notes follow one "Notes" line, in this order.
        EXPECT_TRUE(
            chapters[1].text.endsWith(u"on the landing.\nNotes\nShips of that kind carried a single lantern "
                                      u"at the stern.\nThe apples came from the orchards north of the river."_s))
            << chapters[1].text.toStdString();
        // The word count includes the appended notes.
        EXPECT_EQ(chapters[1].wordCount, HtmlTextExtractor::countWords(chapters[1].text));
    }
}

// An EPUB's notes: one in the chapter's own document, one in a notes
// document after it, which is no chapter of its own.
TEST(FormatsImportTest, EpubNotesGoToTheChapterThatRefersToThem)
{
    ZipEntries entries = epub3Book();
    // The package gets a notes document at the end of the spine. The chapter's second note link is
    // pointed at that document, and the first note stays in the chapter.
    for (auto& [name, bytes] : entries) {
        if (name == u"OEBPS/content.opf"_s) {
            bytes.replace("</manifest>",
                "<item id=\"notes\" href=\"text/notes.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>");
            bytes.replace("</spine>", "<itemref idref=\"notes\"/></spine>");
        } else if (name == u"OEBPS/text/chapter 1.xhtml"_s) {
            bytes.replace("href=\"#n2\"", "href=\"notes.xhtml#n2\"");
        }
    }
    // The notes document holds an endnotes section and a backlink to the chapter.
    entries.push_back({u"OEBPS/text/notes.xhtml"_s,
        xhtml(u"Notes"_s, uR"(<section epub:type="endnotes"><h2>Notes</h2><ol><li id="n2"><p>The second note.
<a href="chapter%201.xhtml#r2" role="doc-backlink">back</a></p></li></ol></section>)"_s)});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"night.epub"_s);
    ASSERT_TRUE(writeBytes(path, makeZip(entries)));
    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "with notes" : "without");
        BookImportOptions options;
        options.notes = notes;
        const BookImportResult result = BookImporter::importFile(path, options);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        QStringList titles;
        for (const BookSection& section : kept(result.book))
            titles.append(section.title);
        // Either way, the notes document never becomes a kept section.
        EXPECT_EQ(titles, (QStringList {u"The First Night"_s, u"Poems"_s}));
        const QString chapter = kept(result.book).front().text;
        EXPECT_TRUE(chapter.contains(u"stormy night. Nobody slept."_s)) << chapter.toStdString();
        // The chapter's own note comes first, then the one from notes.xhtml.
        if (notes)
            EXPECT_TRUE(chapter.endsWith(u"Notes\nA note nobody hears.\nThe second note."_s)) << chapter.toStdString();
        else
            EXPECT_FALSE(chapter.contains(u"note"_s)) << chapter.toStdString();
    }
}

// Tracked deletions, comments and field codes are not text; insertions,
// links (as their text) and the footnote (as a note) are.
TEST(FormatsImportTest, WordDocumentLeavesOutDeletionsAndComments)
{
    BookImportOptions options;
    // Level 2 splits at second-level headings, which gives the three titles below.
    options.splitLevel = 2;
    options.notes = true;
    const BookImportResult result = importFixture(u"features.docx"_s, options);
    EXPECT_EQ(result.book.title, u"Working Draft"_s);
    EXPECT_EQ(result.book.author, u"Ada Reviewer"_s);
    QStringList titles;
    for (const BookSection& section : kept(result.book))
        titles.append(section.title);
    EXPECT_EQ(titles, (QStringList {u"The First Step"_s, u"The Second Step"_s, u"Part Two"_s}));
    const QString text = allText(result.book);
    // Inserted words are kept and deleted ones dropped, so the sentence reads as it does after the
    // insertion.
    EXPECT_TRUE(text.contains(u"This sentence keeps inserted words and drop out."_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"struck"_s));
    EXPECT_FALSE(text.contains(u"reviewer remark"_s));
    EXPECT_TRUE(text.contains(u"Commented text stays."_s));
    // The link is read as its text.
    EXPECT_TRUE(text.contains(u"Read the manual page before you start."_s));
    // The footnote comes after "Notes", right after the text it belongs to.
    EXPECT_TRUE(text.contains(u"stays.\nNotes\nA footnote about the opening."_s));
}

// Code is read as written, line by line (its blanks collapsed, as everywhere).
TEST(FormatsImportTest, MarkdownSpeaksNoMarkup)
{
    // The front matter supplies the title and author. Emphasis, the link target and its title, the
    // footnote mark, the footnote itself and the div fences are dropped. The fenced code is kept
    // as written, including "#" and "[^n]". The heading attributes {#evening .unnumbered} are
    // dropped.
    const QByteArray markdown = "---\ntitle: \"Field Notes\"\nauthor: Ann Smith\n---\n\n"
                                "# First *light*\n\nSee the [map](https://example.org/map \"Map\") and **go**.[^n]\n\n"
                                "::: {.aside}\nA fenced div of pandoc's.\n:::\n\n"
                                "```\n# not a heading\nrm *.o [^n]\n```\n\n"
                                "## Evening {#evening .unnumbered}\n\n- one item\n- `two` items\n\n"
                                "[^n]: The map is old.\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.md"_s);
    ASSERT_TRUE(writeBytes(path, markdown));
    BookImportOptions options;
    // Level 2 makes "## Evening" a section of its own.
    options.splitLevel = 2;
    const BookImportResult result = BookImporter::importFile(path, options);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.book.title, u"Field Notes"_s);
    EXPECT_EQ(result.book.author, u"Ann Smith"_s);
    ASSERT_EQ(result.book.sections.size(), 2u);
    // The title keeps the word and loses the asterisks.
    EXPECT_EQ(result.book.sections[0].title, u"First light"_s);
    EXPECT_EQ(result.book.sections[0].text,
        u"First light\nSee the map and go.\nA fenced div of pandoc's.\n# not a heading\nrm *.o [^n]"_s);
    EXPECT_EQ(result.book.sections[1].title, u"Evening"_s);
    EXPECT_EQ(result.book.sections[1].text, u"Evening\none item\ntwo items"_s);
}

class BadFormatFilesTest : public testing::Test
{
protected:
    QTemporaryDir m_dir;
};

// Each bad file gets a clear message, and nothing is added to the library.
TEST_F(BadFormatFilesTest, AreRefusedWithAClearMessage)
{
    const QByteArray bomb(ZipArchive::kMaxEntryBytes + 1, ' ');
    // Rebuilds a fixture archive in its own entry order with one entry's bytes replaced; an entry
    // that cannot be read becomes empty.
    const auto replaced = [](const QString& name, const QString& entry, const QByteArray& bytes) {
        ZipArchive archive;
        QString error;
        const QByteArray original = fixtureBytes(name);
        EXPECT_TRUE(archive.open(original, error));
        ZipEntries entries;
        for (const QString& each : archive.entryNames())
            entries.push_back({each, each == entry ? bytes : archive.read(each, error).value_or(QByteArray())});
        return makeZip(entries);
    };
    // A case with no bytes names a file under bad/ in the fixture folder; a case with bytes is
    // written under its name in the temporary folder.
    const struct
    {
        QString name; // a fixture in bad/, or the name the bytes are written as
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {u"truncated.docx"_s, {}, "ZIP archive is damaged"},
        {u"truncated.odt"_s, {}, "ZIP archive is damaged"},
        {u"truncated.fb2"_s, {}, "damaged or incomplete"},
        {u"truncated.azw3"_s, {}, "damaged or incomplete"},
        {u"truncated.mobi"_s, {}, "damaged or incomplete"},
        {u"drm.mobi"_s, {}, "protected by DRM"},
        {u"encrypted.odt"_s, {}, "protected with a password"},
        {u"text.docx"_s, {}, "so it is not the DOCX document"},
        {u"text.odt"_s, {}, "so it is not the ODT document"},
        {u"text.mobi"_s, {}, "not a MOBI or AZW3 book"},
        {u"text.fb2"_s, {}, "not a FictionBook"},
        {u"binary.md"_s, {}, "damaged"},
        {u"binary2.md"_s, QByteArray("\x01\x02 not text \xff\xfe", 14), "not a Markdown text"},
        {u"bomb.docx"_s, replaced(u"alice.docx"_s, u"word/document.xml"_s, bomb), "inflates to more than"},
        {u"bomb.odt"_s, replaced(u"alice.odt"_s, u"content.xml"_s, bomb), "inflates to more than"},
        {u"bomb.fb2.zip"_s, makeZip({{u"book.fb2"_s, bomb}}), "inflates to more than"},
        {u"sheet.docx"_s, makeZip({{u"[Content_Types].xml"_s, "<Types/>"}}), "not a Word document"},
        {u"empty.docx"_s, replaced(u"notes.docx"_s, u"word/document.xml"_s, "<w:document/>"), "damaged"},
        {u"unknown.xyz"_s, "just words", "not a book that can be imported"},
    };
    // No case may create this file; the last check relies on that.
    const QString data = m_dir.filePath(u"quill.dat"_s);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        QString path = fixture(u"bad/"_s + test.name);
        if (!test.bytes.isEmpty()) {
            path = m_dir.filePath(test.name);
            ASSERT_TRUE(writeBytes(path, test.bytes));
        }
        QProcess process;
        // The library and configuration paths point into the temporary folder, away from any real
        // library.
        process.start(QStringLiteral(QUILL_CLI_BINARY),
            {u"import-book"_s, path, u"--library"_s, data, u"--conf"_s, m_dir.filePath(u"quill.cnf"_s)});
        // Allows the program up to 60 seconds.
        ASSERT_TRUE(process.waitForFinished(60000));
        // Every refused file must give exit code 1.
        EXPECT_EQ(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(error.contains(QLatin1String(test.message))) << error.toStdString();
        // The message must begin with the file's name, so the user can tell which file failed.
        EXPECT_TRUE(error.startsWith(QFileInfo(path).fileName())) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(data)); // nothing was written
    }
}

} // namespace
