/*
 * Builds the test books the importer tests read. makeZip packs name/bytes pairs into a real zip
 * archive through libzip; epubFrame supplies the mimetype and container entries that point at the
 * package file. The EPUB builders append a package document, navigation and XHTML pages made by
 * xhtml, and pass the list to makeZip. Other builders return single-file HTML or plain-text books,
 * some wrapped in a digital library's start/end boilerplate in a current and an older layout.
 * sectionTitles flattens an ImportedBook into one list of titles, marking sections left out by
 * default, so a test can compare an import's outcome in a single check.
 */
#include "BookFixtures.h"

#include "bookimport/ImportedBook.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace Qt::StringLiterals;

// libzip builds the archive on disk, so the zip is written inside a temporary folder and its bytes
// are read back; the folder is removed when the function returns. Any failure to open, add or
// close gives an empty array.
QByteArray makeZip(const ZipEntries& entries)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(u"book.zip"_s).toUtf8();
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const auto& [name, bytes] : entries) {
        // With freep 0, the source neither copies nor frees the bytes; libzip reads them when the
        // archive is closed, so they must stay alive until zip_close, which holds because entries
        // is borrowed for the whole call.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        // Names are stored as UTF-8 with the matching flag, so "text/chapter 1.xhtml" keeps its
        // space. ZIP_FL_OVERWRITE makes a later entry with the same name replace the earlier one
        // instead of failing.
        if (!source || zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A source that zip_file_add did not take is still owned here and must be freed; a
            // null source makes this call do nothing.
            zip_source_free(source);
            zip_discard(archive);
            return {};
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so zip_discard releases it without writing.
        zip_discard(archive);
        return {};
    }
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens, every byte is written and the flush succeeds; a short write
// counts as failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The mimetype entry comes first, and the container's rootfile full-path is what points a reader
// at the package document, so packagePath must match the name under which the package entry is
// added.
ZipEntries epubFrame(const QString& packagePath)
{
    return {{u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s,
            (u"<?xml version=\"1.0\"?><container version=\"1.0\" "
             "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile full-path=\"%1\" "
             "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"_s)
                .arg(packagePath)
                .toUtf8()}};
}

// A non-empty bodyType becomes an epub:type attribute on body; an empty one adds nothing. The
// multi-argument arg fills %1, %2 and %3 in one pass, so "%20" inside a body, as in
// "chapter%201.xhtml", is not taken for a placeholder.
QByteArray xhtml(const QString& title, const QString& body, const QString& bodyType)
{
    const QString type = bodyType.isEmpty() ? QString() : u" epub:type=\"%1\""_s.arg(bodyType);
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
            "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>%1</title>"
            "<style>p { margin: 0 }</style></head><body%2>%3</body></html>"_s)
        .arg(title, type, body)
        .toUtf8();
}

// EPUB 3 book with its package under OEBPS. The spine runs title, nav, chapter, poems, but the toc
// lists only the chapter and the poems, with two fragment links (#owl, #moon) into one file. The
// manifest href writes the space as %20, while the zip entry has a real space, so it only resolves
// once percent-decoded.
ZipEntries epub3Book()
{
    ZipEntries entries = epubFrame();
    entries.push_back({u"OEBPS/content.opf"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
 <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
  <dc:identifier id="id">urn:test:night</dc:identifier>
  <dc:title>Night Verses</dc:title><dc:creator>Ada Quill</dc:creator><dc:language>en</dc:language>
 </metadata>
 <manifest>
  <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
  <item id="title" href="text/title.xhtml" media-type="application/xhtml+xml"/>
  <item id="c1" href="text/chapter%201.xhtml" media-type="application/xhtml+xml"/>
  <item id="c2" href="text/poems.xhtml" media-type="application/xhtml+xml"/>
  <item id="cover" href="images/cover.png" media-type="image/png" properties="cover-image"/>
 </manifest>
 <spine><itemref idref="title"/><itemref idref="nav"/><itemref idref="c1"/><itemref idref="c2"/></spine>
</package>)"});
    // Besides the toc, a hidden landmarks nav marks the chapter file as bodymatter.
    entries.push_back({u"OEBPS/nav.xhtml"_s, xhtml(u"Contents"_s, uR"(<nav epub:type="toc"><h1>Contents</h1><ol>
<li><a href="text/chapter%201.xhtml">The First Night</a></li>
<li><a href="text/poems.xhtml">Poems</a><ol><li><a href="text/poems.xhtml#owl">The Owl</a></li>
<li><a href="text/poems.xhtml#moon">The Moon</a></li></ol></li></ol></nav>
<nav epub:type="landmarks" hidden=""><ol><li><a epub:type="bodymatter" href="text/chapter%201.xhtml">Start</a></li></ol></nav>)"_s)});
    entries.push_back({u"OEBPS/text/title.xhtml"_s,
        xhtml(u"Title"_s, u"<h1>Night Verses</h1><p>by Ada Quill</p>"_s, u"frontmatter titlepage"_s)});
    // The chapter combines several cases: a no-break space and a soft hyphen as entities, two note
    // links (one with epub:type noteref, one plain inside sup), a pagebreak span, runs of blanks
    // and line breaks inside a paragraph, escaped &amp;, &lt; and &gt;, a script, one paragraph
    // hidden by style and one by the hidden attribute, and a footnote aside.
    entries.push_back(
        {u"OEBPS/text/chapter 1.xhtml"_s, xhtml(u"One"_s, uR"(<section epub:type="chapter"><h2>Chapter One</h2>
<p>It was a dark&#160;and storm&#173;y night.<a epub:type="noteref" href="#n1">1</a> Nobody slept<sup><a href="#n2">[2]</a></sup>.</p>
<span epub:type="pagebreak" id="page7" title="7">7</span>
<p>Rain fell   on
  the &amp; roofs &lt;all night&gt;.</p><script>var hidden = 1;</script>
<p style="display: none">Hidden words.</p><p hidden="">More hidden words.</p>
<aside epub:type="footnote" id="n1"><p>A note nobody hears.</p></aside></section>)"_s)});
    // Poem lines are split only by <br/>, and each poem sits in a section whose id is the fragment
    // the nav links to.
    entries.push_back({u"OEBPS/text/poems.xhtml"_s,
        xhtml(u"Poems"_s,
            uR"(<section id="owl"><h3>The Owl</h3><p>The owl is out,<br/>the night is long,<br/>and I am here.</p></section>
<section id="moon"><h3>The Moon</h3><p>Round moon,<br/>over me.</p></section>)"_s)});
    // Listed in the manifest as image/png with the cover-image property.
    entries.push_back({u"OEBPS/images/cover.png"_s, QByteArray("\x89PNG fake", 9)});
    return entries;
}

ZipEntries epub2Book()
{
    ZipEntries entries = epubFrame(u"content.opf"_s);
    entries.push_back({u"content.opf"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" xmlns:opf="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="id">
 <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
  <dc:title>Old Tales</dc:title><dc:creator opf:role="aut">Ben Reed</dc:creator>
  <dc:creator opf:role="ill">Cy Draw</dc:creator><dc:language>de</dc:language><meta name="cover" content="cov"/>
 </metadata>
 <manifest>
  <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
  <item id="copy" href="legal.html" media-type="application/xhtml+xml"/>
  <item id="contents" href="contents.html" media-type="application/xhtml+xml"/>
  <item id="a" href="tale_a.html" media-type="application/xhtml+xml"/>
  <item id="b" href="tale_b.html" media-type="application/xhtml+xml"/>
  <item id="b2" href="tale_b_2.html" media-type="application/xhtml+xml"/>
  <item id="c" href="tale_c.html" media-type="application/xhtml+xml"/>
  <item id="cov" href="cover.jpg" media-type="image/jpeg"/>
 </manifest>
 <spine toc="ncx"><itemref idref="copy"/><itemref idref="contents"/><itemref idref="a"/><itemref idref="b"/>
  <itemref idref="b2"/><itemref idref="c"/></spine>
 <guide><reference type="copyright-page" title="Copyright" href="legal.html"/></guide>
</package>)"});
    entries.push_back({u"toc.ncx"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><head/><docTitle><text>Old Tales</text></docTitle>
<navMap>
 <navPoint id="p0" playOrder="1"><navLabel><text>Contents</text></navLabel><content src="contents.html"/></navPoint>
 <navPoint id="p1" playOrder="2"><navLabel><text>The Miller</text></navLabel><content src="tale_a.html"/></navPoint>
 <navPoint id="p2" playOrder="3"><navLabel><text>The Smith</text></navLabel><content src="tale_b.html"/></navPoint>
 <navPoint id="p3" playOrder="4"><navLabel><text>The Weaver</text></navLabel><content src="tale_c.html"/></navPoint>
</navMap></ncx>)"});
    // XHTML 1.1 page with a DOCTYPE and no epub namespace; %1 takes the body and %2 the title,
    // which defaults to "Tale".
    const auto html = [](const QString& body, const QString& title = u"Tale"_s) {
        return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                "<head><title>%2</title></head><body>%1</body></html>"_s)
            .arg(body, title)
            .toUtf8();
    };
    entries.push_back(
        {u"legal.html"_s, html(u"<p>Copyright 1900. All rights reserved by nobody at all.</p>"_s, u"Legal Notice"_s)});
    entries.push_back({u"contents.html"_s, html(u"<h2>Contents</h2><p>The Miller</p><p>The Smith</p>"_s)});
    entries.push_back({u"tale_a.html"_s, html(u"<h2>I. The Miller</h2><p>A miller ground the corn.</p>"_s)});
    entries.push_back({u"tale_b.html"_s, html(u"<h2>II. The Smith</h2><p>A smith beat the iron.</p>"_s)});
    // A continuation page with no heading, which follows tale_b.html in the spine.
    entries.push_back({u"tale_b_2.html"_s, html(u"<p>And the sparks flew.</p>"_s)});
    // Not well-formed: an unclosed <p>, an entity XML does not know.
    entries.push_back({u"tale_c.html"_s, html(u"<h2>III. The Weaver</h2><p>A weaver&nbsp;wove<p>all day.</p>"_s)});
    entries.push_back({u"cover.jpg"_s, "JPEG"});
    return entries;
}

// One-file HTML book, not XHTML: meta, br and img are left unclosed. Its contents list reaches the
// chapters through anchors placed three ways: an id on the h2 (ch1), an empty anchor in a div
// before the heading (ch2), and an anchor around only part of the heading (ch3). It also links to
// a figure, and the text holds a footnote link and a page-number span inside a paragraph.
QByteArray htmlBook()
{
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>The Long Page</title>
<style>.pagenum { float: right }</style></head><body>
<h1>The Long Page</h1>
<p>A book in one file.</p>
<h2>CONTENTS</h2>
<ul>
 <li><a href="#ch1">Chapter I. Arrival</a></li>
 <li><a href="#ch2">Chapter II. Departure</a></li>
 <li><a href="#ch3">Chapter III. Return</a></li>
 <li><a href="#fig1">The harbour (picture)</a></li>
</ul>
<h2 id="ch1">CHAPTER I.<br>ARRIVAL</h2>
<p>The ship came in<a href="#fn1" class="fnanchor">[1]</a>.<span class="pagenum"><a id="Page_2">[Pg 2]</a></span> People waved.</p>
<div class="figcenter" id="fig1"><img src="harbour.jpg" alt="The harbour"><h3>The harbour</h3></div>
<p>They went home.</p>
<div><a id="ch2"></a></div><h2>CHAPTER II.<br>DEPARTURE</h2>
<p>Later they left &mdash; sadly.</p>
<h2><a id="ch3">CHAPTER III.</a> RETURN</h2>
<p>And came back.</p>
<div class="footnotes"><p id="fn1"><a href="#fnref1">[1]</a> The harbour of the town.</p></div>
</body></html>)";
}

namespace {

// Licence text after the end separator, shared by the HTML and EPUB library books so both end with
// the same trailing matter.
const char kLicence[] = "<div>Updated editions will replace the previous one.</div>"
                        "<h2 id=\"pg-footer-heading\">THE FULL PROJECT GUTENBERG LICENSE</h2>"
                        "<p>To protect the Project Gutenberg mission of promoting the free distribution of "
                        "electronic works, you agree to comply with all the terms of the Full License.</p>";

} // namespace

QByteArray libraryHtmlBook()
{
    // The first operand is made a QByteArray so the following + appends kLicence and the closing
    // tags as bytes.
    return QByteArray(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<title>The Project Gutenberg eBook of Pride and prejudice, by Jane Austen.</title>
<meta name="dc.title" content="Pride and Prejudice">
<meta name="dc.creator" content="Austen, Jane, 1775-1817">
</head><body>
<section class="pg-boilerplate pgheader" id="pg-header">
<h2 id="pg-header-heading">The Project Gutenberg eBook of Pride and Prejudice</h2>
<div>This ebook is for the use of anyone anywhere in the United States at no cost.</div>
<div id="pg-machine-header"><p><strong>Title</strong>: Pride and Prejudice</p>
<p><strong>Author</strong>: Jane Austen</p><p><strong>Release date</strong>: June 1, 1998 [eBook #1342]</p></div>
<div id="pg-start-separator"><span>*** START OF THE PROJECT GUTENBERG EBOOK PRIDE AND PREJUDICE ***</span></div>
</section>
<div class="figcenter"><img src="images/cover.jpg" alt=""></div>
<h1>PRIDE AND PREJUDICE</h1><p>By Jane Austen</p>
<table>
<tr><td><a href="#ch1">CHAPTER I.</a></td><td>A Neighbour Arrives</td></tr>
<tr><td><a href="#ch2">CHAPTER II.</a></td><td>The Visit</td></tr>
<tr><td><a href="#ch3">CHAPTER III.</a></td><td>The Ball</td></tr>
</table>
<h2 id="ch1">CHAPTER I.<br>A Neighbour Arrives</h2>
<p><img src="images/m.jpg" alt="M">R. BENNET was among the earliest.</p>
<div class="figcenter"><img src="images/i_003.jpg" alt="">
<div class="caption">He rode a black horse.<br>[Copyright 1894 by George Allen.]</div></div>
<p>Mrs. Bennet said nothing.</p>
<h2 id="ch2"><img src="images/i_010.jpg" alt=""><span class="caption">I hope Mr. Bingley will like it.</span><br>CHAPTER II.</h2>
<p>Mr. Bennet waited on him.</p>
<h2 id="ch3"><img src="images/ch3.jpg" alt="Chapter III"></h2>
<p><img src="images/a.jpg" alt="A"> ball was held.</p>
<div></div><section class="pg-boilerplate pgheader" id="pg-footer">
<div id="pg-end-separator"><span>*** END OF THE PROJECT GUTENBERG EBOOK PRIDE AND PREJUDICE ***</span></div>
)") + kLicence
        + "</section></body></html>";
}

// Older library layout without ids: header and footer boilerplate sit in pre blocks, the
// separators read "THIS PROJECT", and the title element spells the author differently from the
// header. Illustration markers appear both bare and with a caption.
QByteArray olderLibraryHtmlBook()
{
    return R"(<html><head><title>The Complete Angler;, by Isaak Walton.</title></head><body>
<pre>
The Project Gutenberg EBook of The Complete Angler, by Izaak Walton

This eBook is for the use of anyone anywhere at no cost and with
almost no restrictions whatsoever.

Title: The Complete Angler

Author: Izaak Walton

*** START OF THIS PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***

Produced by A. Volunteer
</pre>
<h1>THE COMPLETE ANGLER</h1>
<p>[Illustration]</p>
<h2>CHAPTER I.</h2>
<p>Piscator. You are well overtaken, gentlemen.</p>
<p>[Illustration: The River Lea]</p>
<h2>CHAPTER II.</h2>
<p>Venator. I thank you, good master.</p>
<pre>
End of the Project Gutenberg EBook of The Complete Angler, by Izaak Walton

*** END OF THIS PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***

Updated editions will replace the previous one.
</pre></body></html>)";
}

// The library book as an EPUB. With currentLayout, the header boilerplate is a pg-header section
// in wrap0000, and the end separator plus licence form a pg-footer section in wrap0004. Otherwise
// the header is bare paragraphs before the title, the end separator and licence trail chapter II
// in wrap0003, and wrap0004 holds only the licence. The nav skips wrap0001, a page of links that
// is still in the spine.
ZipEntries libraryEpubBook(bool currentLayout)
{
    ZipEntries entries = epubFrame();
    entries.push_back({u"OEBPS/content.opf"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
 <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
  <dc:identifier id="id">urn:test:angler</dc:identifier>
  <dc:title>The Complete Angler</dc:title><dc:creator>Walton, Izaak, 1593-1683</dc:creator>
 </metadata>
 <manifest>
  <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
  <item id="w0" href="wrap0000.xhtml" media-type="application/xhtml+xml"/>
  <item id="w1" href="wrap0001.xhtml" media-type="application/xhtml+xml"/>
  <item id="w2" href="wrap0002.xhtml" media-type="application/xhtml+xml"/>
  <item id="w3" href="wrap0003.xhtml" media-type="application/xhtml+xml"/>
  <item id="w4" href="wrap0004.xhtml" media-type="application/xhtml+xml"/>
 </manifest>
 <spine><itemref idref="w0"/><itemref idref="w1"/><itemref idref="w2"/><itemref idref="w3"/><itemref idref="w4"/></spine>
</package>)"});
    entries.push_back({u"OEBPS/nav.xhtml"_s, xhtml(u"Contents"_s, uR"(<nav epub:type="toc"><ol>
<li><a href="wrap0000.xhtml">The Complete Angler</a></li>
<li><a href="wrap0002.xhtml">Chapter I</a></li><li><a href="wrap0003.xhtml">Chapter II</a></li>
<li><a href="wrap0004.xhtml">The Full Project Gutenberg License</a></li></ol></nav>)"_s)});
    const QString header = u"<p>This ebook is for the use of anyone anywhere at no cost.</p>"
                           "<p>Title: The Complete Angler</p><p>Author: Izaak Walton</p>"
                           "<p>*** START OF THE PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***</p>"_s;
    const QString footer
        = u"<p>*** END OF THE PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***</p>"_s + QString::fromUtf8(kLicence);
    const QString title = u"<h1>THE COMPLETE ANGLER</h1><p>By Izaak Walton</p>"_s;
    entries.push_back({u"OEBPS/wrap0000.xhtml"_s,
        xhtml(u"The Complete Angler"_s,
            currentLayout
                ? u"<section class=\"pg-boilerplate pgheader\" id=\"pg-header\">"_s + header + u"</section>"_s + title
                : header + title)});
    entries.push_back({u"OEBPS/wrap0001.xhtml"_s,
        xhtml(u"Contents"_s,
            u"<p><a href=\"wrap0002.xhtml\">Chapter I</a></p><p><a href=\"wrap0003.xhtml\">Chapter II</a></p>"
            "<p><a href=\"wrap0004.xhtml\">Licence</a></p>"_s)});
    entries.push_back({u"OEBPS/wrap0002.xhtml"_s,
        xhtml(u"Chapter I"_s, u"<h2>CHAPTER I.</h2><p>You are well overtaken, gentlemen.</p>"_s)});
    entries.push_back({u"OEBPS/wrap0003.xhtml"_s,
        xhtml(u"Chapter II"_s,
            u"<h2>CHAPTER II.</h2><p>I thank you, good master.</p><p>[Illustration: The River Lea]</p>"_s
                + (currentLayout ? QString() : footer))});
    if (currentLayout) {
        entries.push_back({u"OEBPS/wrap0004.xhtml"_s,
            xhtml(u"License"_s,
                u"<section class=\"pg-boilerplate pgheader\" id=\"pg-footer\">"_s + footer + u"</section>"_s)});
    } else {
        entries.push_back({u"OEBPS/wrap0004.xhtml"_s, xhtml(u"License"_s, QString::fromUtf8(kLicence))});
    }
    return entries;
}

// Plain-text library book with CR LF line ends. The title continues on an indented second line, a
// two-line producer credit follows the start separator, one illustration caption spans two lines,
// and an "End of" line comes before the end separator.
QString libraryTextBook()
{
    return u"The Project Gutenberg EBook of The Complete Angler, by Izaak Walton\r\n\r\n"
           "Title: The Complete Angler\r\n       or the Contemplative Man's Recreation\r\n\r\n"
           "Author: Izaak Walton\r\n\r\n"
           "*** START OF THIS PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***\r\n\r\n\r\n\r\n"
           "Produced by A. Volunteer, and\r\nAnother Volunteer\r\n\r\n\r\n"
           "THE COMPLETE ANGLER\r\n\r\n[Illustration]\r\n\r\nPiscator. You are well overtaken.\r\n\r\n"
           "[Illustration: The River Lea\r\nnear Ware]\r\n\r\nVenator. I thank you.\r\n\r\n\r\n"
           "End of the Project Gutenberg EBook of The Complete Angler, by Izaak Walton\r\n\r\n"
           "*** END OF THIS PROJECT GUTENBERG EBOOK THE COMPLETE ANGLER ***\r\n\r\n"
           "Updated editions will replace the previous one.\r\n"_s;
}

// Sections that are not kept by default get " (left out)" appended, so one list shows both order
// and selection: a dropped "Contents" reads "Contents (left out)".
QStringList sectionTitles(const ImportedBook& book)
{
    QStringList titles;
    for (const BookSection& section : book.sections)
        titles.append(section.title + (section.keptByDefault() ? u""_s : u" (left out)"_s));
    return titles;
}
