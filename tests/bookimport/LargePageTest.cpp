// A large page is read while it is parsed, each finished part freed at once.
// Whatever the page holds, and wherever the parser stops between two pieces of
// the file, the text must be what reading the whole tree gives. The parts are
// taken after every read here (a few kilobytes), not every megabyte, so that
// the pieces end in every kind of element.

#include "BookFixtures.h"

#include "bookimport/BookImporter.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct PageShape
{
    const char* what;
    bool xhtml; // well-formed XML, read by the XML parser
    bool malformed; // XHTML that the XML parser gives up on near its end
    bool titleInHead;
};

// Every kind of element the extractor treats in its own way, in blocks of
// different lengths, so that pieces end in every part of them; one paragraph
// is larger than a piece, and everything sits in one wrapper.
QByteArray largePage(const PageShape& shape)
{
    QByteArray page = shape.xhtml ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                                  : "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/>";
    if (shape.titleInHead)
        page += "<title>A Large Page</title>";
    page += "<meta name=\"dc.creator\" content=\"Doe, Jane\"/></head>\n"
            "<body role=\"doc-chapter\"><div id=\"content\" class=\"book\">\n";
    constexpr int kChapters = 40;
    for (int c = 1; c <= kChapters; ++c)
        page += "<p><a href=\"#c" + QByteArray::number(c) + "\">Chapter " + QByteArray::number(c) + "</a></p>\n";
    const QByteArray words = "the river ran past the old mill while the bells rang twice and ";
    for (int c = 1; c <= kChapters; ++c) {
        const QByteArray n = QByteArray::number(c);
        page += "<div class=\"chapter\"><h2 id=\"c" + n + "\">Chapter " + n + "<br/>The Part " + n + "</h2>\n";
        for (int p = 0; p < 40 + c % 7; ++p) {
            page += "<p>" + words.repeated(1 + (p * 7 + c) % 23) + "<em>deep " + n + "</em> and " + "<a href=\"#fn" + n
                + "\" id=\"r" + n + "_" + QByteArray::number(p) + "\">" + n + "</a> on.</p>\n";
            switch ((p + c) % 9) {
            case 0:
                page += "<div class=\"figcenter\"><img src=\"a.png\" alt=\"pic\"/><p class=\"caption\">A mill " + n
                    + "</p></div>\n";
                break;
            case 1:
                page += "<pre>line one\nline  two " + n + "</pre>\n";
                break;
            case 2:
                page += "<table><tr><td>cell</td><td>" + n + "</td></tr></table>\n";
                break;
            case 3:
                page += "<p style=\"display:none\">hidden</p><p>seen<span class=\"pagenum\">12</span> "
                        "text<sup><a href=\"#n1\">3</a></sup> here</p>\n";
                break;
            case 4:
                page += "<p><img src=\"t.png\" alt=\"T\"/>he drop capital <!-- a remark --> stays.</p>\n";
                break;
            case 5:
                page += "<p>verse one<br/>verse two<br/>verse three</p><script>var x = 1;</script>\n";
                break;
            case 6:
                page += "<div class=\"poem\"><div class=\"stanza\"><p>a line&#160;with&#173;out</p>"
                        "<p><a href=\"#c1\">back to the <b>start</b></a></p></div></div>\n";
                break;
            default:
                page += "<blockquote><p>" + words.repeated(3) + "</p>" + words + "</blockquote>\n";
                break;
            }
        }
        if (c == kChapters / 2)
            page += "<p>" + words.repeated(20'000) + "</p>\n"; // about 1.3 MB
        if (c == kChapters - 3 && !shape.titleInHead)
            page += "<svg><title>Drawn late</title></svg>\n";
        page += "<h2><img src=\"h.png\" alt=\"Picture heading " + n + "\"/></h2></div>\n";
    }
    page += "</div></body></html>\n";
    if (shape.malformed)
        page.replace("</body>", "&nbsp;</body>"); // an entity XML does not know
    return page;
}

void expectSameText(const ExtractedText& streamed, const ExtractedText& whole)
{
    EXPECT_EQ(streamed.title, whole.title);
    EXPECT_EQ(streamed.metaTitle, whole.metaTitle);
    EXPECT_EQ(streamed.metaCreators, whole.metaCreators);
    EXPECT_EQ(streamed.metaAuthors, whole.metaAuthors);
    EXPECT_EQ(streamed.bodyTypes, whole.bodyTypes);
    ASSERT_EQ(streamed.lines.size(), whole.lines.size());
    for (std::size_t i = 0; i < whole.lines.size(); ++i) {
        const TextLine& a = streamed.lines[i];
        const TextLine& b = whole.lines[i];
        ASSERT_TRUE(a.text == b.text && a.headingLevel == b.headingLevel && a.heading == b.heading
            && a.imagesBefore == b.imagesBefore && a.caption == b.caption && a.pictureOnly == b.pictureOnly
            && a.libraryPart == b.libraryPart)
            << "line " << i << ": " << a.text.left(80).toStdString() << " / " << b.text.left(80).toStdString();
    }
    EXPECT_EQ(streamed.anchors.keys().size(), whole.anchors.size());
    for (auto it = whole.anchors.constBegin(); it != whole.anchors.constEnd(); ++it) {
        const TextAnchor found = streamed.anchors.value(it.key(), TextAnchor {-1, -1});
        EXPECT_TRUE(found.line == it->line && found.imagesBefore == it->imagesBefore) << it.key().toStdString();
    }
    ASSERT_EQ(streamed.links.size(), whole.links.size());
    for (std::size_t i = 0; i < whole.links.size(); ++i) {
        EXPECT_EQ(streamed.links[i].href, whole.links[i].href);
        EXPECT_EQ(streamed.links[i].text, whole.links[i].text);
    }
}

} // namespace

TEST(LargePageTest, ReadWhileParsedGivesTheTextOfTheWholeTree)
{
    const PageShape shapes[] = {
        {"HTML", false, false, true},
        {"HTML without a title in its head", false, false, false},
        {"XHTML", true, false, true},
        {"XHTML that is not well-formed", true, true, true},
    };
    QTemporaryDir dir;
    for (const PageShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const QByteArray bytes = largePage(shape);
        ASSERT_GT(bytes.size(), 2'500'000);
        const QString path = dir.filePath(u"page.html"_s);
        ASSERT_TRUE(writeBytes(path, bytes));
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int readError = 0;
        const ExtractedText streamed = HtmlTextExtractor::extractFile(fd, shape.xhtml, 1LL << 30, &readError, 1);
        ::close(fd);
        ASSERT_EQ(readError, 0);
        const ExtractedText whole
            = HtmlTextExtractor::extract(shape.xhtml ? XmlDocument::parseXhtml(bytes) : XmlDocument::parseHtml(bytes));
        ASSERT_GT(whole.lines.size(), 2000U);
        EXPECT_FALSE(whole.title.isEmpty());
        expectSameText(streamed, whole);
    }
}

// The parser stops at a text of over 10 MB unless told otherwise, and all
// that follows would be lost without a word.
TEST(LargePageTest, AParagraphOfOverTenMegabytesKeepsWhatFollowsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_s);
    const QByteArray words = "the river ran past the old mill while the bells rang twice and ";
    ASSERT_TRUE(writeBytes(path,
        "<html><head><title>One Long Paragraph</title></head><body><h2>One</h2><p>" + words.repeated(180'000)
            + "</p><h2>Two</h2><p>The end.</p></body></html>"));
    const BookImportResult result = BookImporter::importFile(path, {});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.book.sections.size(), 2U);
    EXPECT_EQ(result.book.sections[0].wordCount, 13 * 180'000 + 1);
    EXPECT_EQ(result.book.sections[1].text, u"Two\nThe end."_s);
}
