/*
 * Tests the HTML export of a library: the exact page for a book with no chapters and for one
 * chapter, the cell of links to a chapter's address, text and audio, the escaping of every value,
 * and writing the page to a file through the document, including the report when the file cannot
 * be written. Most checks compare exact bytes, so any change to the exporter's markup or spacing
 * shows up here.
 */
#include "DocumentFixture.h"

#include "library/HtmlExport.h"

using namespace Qt::StringLiterals;

namespace {

// Every exported page begins with these bytes, and the expected pages below add their table markup
// after them.
const QByteArray kPageStart = "<html><head><meta charset=\"utf-8\"><title>Library of Audio Books</title></head><body>";

// Builds only a chapter's links cell by writing it into an empty buffer, so each links case is
// compared on its own rather than inside a whole page.
QByteArray cell3(const Chapter& chapter)
{
    QByteArray out;
    HtmlExport::writeHtmlCell(out, HtmlExport::linksCell(chapter));
    return out;
}

} // namespace

TEST(HtmlExport, OneBookWithoutChapters)
{
    Library library;
    library.books.push_back(Book {u" Tales "_s, {}, u"/srv/books"_s, {}, {}});
    // After format, the book holds the trimmed title and a single blank as its author, the same
    // text the rows show.
    EXPECT_EQ(HtmlExport::format(library),
        kPageStart
            + "<table border=1><tr><td>Book Title</td><td>Tales</td></tr>"
              "<tr><td>Book Author</td><td> </td></tr>"
              "<tr><td>Book Folder</td><td>/srv/books</td></tr></table></body></html>");
    // As the rows write them: trimmed, one blank for an empty text.
    EXPECT_EQ(library.books[0].bk_title, u"Tales"_s);
    EXPECT_EQ(library.books[0].bk_author, u" "_s);
}

TEST(HtmlExport, ChapterRows)
{
    Chapter chapter;
    chapter.ch_voice_name = u"V"_s;
    chapter.ch_voice_quality = u"16kHz"_s; // shown as the quality it means
    chapter.ch_voice_speed = u"0"_s;
    chapter.ch_output_format = u"mp3"_s;
    chapter.ch_input_txt = u"/b/one.txt"_s;
    Library library;
    library.books.push_back(Book {u"T"_s, u"A"_s, u"D"_s, {}, {chapter}});
    const QByteArray page = HtmlExport::format(library);
    EXPECT_TRUE(
        page.contains("<tr><td colspan=2><table border=1><td>Num</td><td>Chapter Configuration</td>"
                      "<td>Text Files and URLS</td><tr><td nowrap valign=top>0</td>"
                      "<td nowrap valign=top><table border=0 width=100%><tr><td >Title:</td><td nowrap>"
                      "</td></tr><tr><td>Voice:</td><td>V</td></tr><tr><td>Quality:</td><td>16kHz 16 Bit Mono</td></tr>"
                      "<tr><td>Speed:</td><td>0</td></tr><tr><td>Format:</td><td>mp3</td></tr></table></td>"
                      "<td nowrap valign=top><br><a href=\"file:///b/one.txt\">Text: /b/one.txt</a><br></td>"
                      "</tr></table></td></tr></table></body></html>"))
        << page.constData();
    // The whole page is a single line, with no newline anywhere in the output.
    EXPECT_FALSE(page.contains('\n'));
}

TEST(HtmlExport, LinksCell)
{
    struct Case
    {
        const char* name;
        QString url;
        QString text;
        QString audio;
        QByteArray cell;
    };
    // The cell holds the address link, a break, the text link, a break, then the audio link, and
    // an empty value leaves only its break. Paths become file URLs and are percent-encoded inside
    // href, while the visible text is HTML-escaped. A javascript address is shown as plain text
    // with no link.
    const Case cases[] = {
        {"only an audio file with blanks", {}, {}, u"/My Books/a.wav"_s,
            "<td nowrap valign=top><br><br><a href=\"file:///My%20Books/a.wav\">Audio: /My Books/a.wav</a></td>"},
        {"nothing at all", {}, {}, {}, "<td nowrap valign=top><br><br></td>"},
        {"a web address", u"http://example.org/a b?x=1&y=\"2\""_s, {}, {},
            "<td nowrap valign=top><a href=\"http://example.org/a%20b?x=1&amp;y=%222%22\">URL: "
            "http://example.org/a b?x=1&amp;y=&quot;2&quot;</a><br><br></td>"},
        {"a script address is only text", u"javascript:alert(1)"_s, {}, {},
            "<td nowrap valign=top>URL: javascript:alert(1)<br><br></td>"},
        {"a path that tries to leave the attribute", {}, u"/b/x\" onclick=\"evil.txt"_s, {},
            "<td nowrap valign=top><br><a href=\"file:///b/x%22%20onclick%3D%22evil.txt\">Text: /b/x&quot; "
            "onclick=&quot;evil.txt</a><br></td>"},
        {"a relative path and a hash", {}, u"Books\\c#1.txt"_s, {},
            "<td nowrap valign=top><br><a href=\"file:///Books%5Cc%231.txt\">Text: Books\\c#1.txt</a><br></td>"},
    };
    for (const Case& c : cases) {
        Chapter chapter;
        chapter.ch_input_url = c.url;
        chapter.ch_input_txt = c.text;
        chapter.ch_output_file = c.audio;
        EXPECT_EQ(cell3(chapter), c.cell) << c.name;
    }
}

TEST(HtmlExport, EveryValueIsEscaped)
{
    Chapter chapter;
    chapter.ch_title = u"<script>alert(1)</script>"_s;
    chapter.ch_voice_name = u"Tom & Jerry"_s;
    Library library;
    library.books.push_back(Book {u"Fish & <Chips>"_s, u"\"Q\""_s, {}, {}, {chapter}});
    // The title, voice name, book title and author each reach the page with ampersands, angle
    // brackets and quotes turned into entities.
    const QByteArray page = HtmlExport::format(library);
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("<td nowrap>&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_TRUE(page.contains("<td>Tom &amp; Jerry</td>"));
    EXPECT_TRUE(page.contains("<td>Fish &amp; &lt;Chips&gt;</td>"));
    EXPECT_TRUE(page.contains("<td>&quot;Q&quot;</td>"));
}

TEST_F(DocumentTest, ExportToHtmlWrites)
{
    // An empty library makes an empty file.
    const QString path = tempPath(u"out/library.html"_s);
    EXPECT_TRUE(doc->exportToHtml(path));
    EXPECT_TRUE(QFileInfo(path).isFile());
    // With no books the file is still written, but it stays empty rather than holding a page with
    // no rows.
    EXPECT_EQ(readTestFile(path), QByteArray());

    makeBooks(1);
    doc->appendNewChapter();
    EXPECT_TRUE(doc->exportToHtml(path));
    EXPECT_TRUE(readTestFile(path).contains("Book_1_Chapter_0"));

    // A file that cannot be written is reported.
    ASSERT_TRUE(QDir().mkpath(tempPath(u"taken.html"_s)));
    // Earlier prompts are cleared so that the check below sees only the report from this failed
    // write. A folder stands at the target path, so the write cannot succeed.
    prompt.records.clear();
    EXPECT_FALSE(doc->exportToHtml(tempPath(u"taken.html"_s)));
    EXPECT_EQ(prompt.texts(), QStringList {u"File Write Error:\nCould not access "_s + tempPath(u"taken.html"_s)});
}
