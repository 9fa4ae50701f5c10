/*
 * Drives the WebImporter dialog against a local TestHttpServer whose fixture pages cover link
 * filtering, frames, the cap on listed links, slow and non-HTML responses, and pages linked by
 * fragments. Each test builds the dialog on the fixture library document. It waits for the
 * browser's documentComplete signal, then acts through the link tree, the address box or buttons
 * found by object name. Results are checked in the chapters of the book "Tales", in the text files
 * written for them, in the saved data file and in the server's request log. Tales starts with
 * three chapters, so an import that appends a chapter is expected at index 3.
 */
#include "webimport/WebImporter.h"
#include "ImportLibraryFixture.h"
#include "TestHttpServer.h"
#include "webimport/PageLinks.h"
#include "webimport/WebBrowser.h"
#include "webimport/WebImportSettings.h"

#include "base/ProgramFiles.h"
#include "support/PostedEvents.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Wraps a title and body in a minimal UTF-8 HTML page. The title is what the dialog shows as its
// window title and uses as the chapter title.
QByteArray page(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

} // namespace

// The fixture site, served on 127.0.0.1, and the book "Tales" to import into.
class WebImporterTest : public ImportLibraryFixture
{
protected:
    void SetUp() override
    {
        // The library fixture must be set up first so that doc exists before any dialog is built
        // on it.
        ImportLibraryFixture::SetUp();
        ASSERT_TRUE(server.listen());
        // Of these links, only Chapter One, Chapter Two, the file link, the script link and the
        // data link are expected in the tree. The mailto link, the two-letter "Go" text, the
        // two-character address and the repeated one.html are all left out. "Go" is dropped before
        // duplicate checking, so the later two.html link still appears.
        server.addPage(u"/kinds.html"_s,
            page("Every kind of link",
                "<p>Links of every kind.</p>"
                "<a href=\"mailto:author@example.org\">Write to the author</a>"
                "<a href=\"one.html\">Chapter One</a>"
                "<a href=\"two.html\">Go</a>"
                "<a href=\"x:\">Two-character address</a>"
                "<a href=\"one.html\">Chapter One again</a>"
                "<a href=\"two.html\">Chapter Two</a>"
                "<a href=\"file:///etc/hostname\">A local file</a>"
                "<a href=\"javascript:void(0)\">A script</a>"
                "<a href=\"data:text/html,hello\">Some data</a>"));
        server.addPage(
            u"/one.html"_s, page("The First Chapter", "<p>It was a dark night.</p><p>Caf\xc3\xa9 au lait.</p>"));
        server.addPage(u"/two.html"_s, page("The Second Chapter", "<p>Morning came.</p>"));
        // Builds 300 links so the page goes past the dialog's cap of 255 listed links.
        QByteArray many;
        for (int i = 0; i < 300; ++i)
            many += "<a href=\"/n" + QByteArray::number(i) + "\">Link number " + QByteArray::number(i) + "</a> ";
        server.addPage(u"/many.html"_s, page("Many links", many));
        // Holds one relative frame source and two absolute ones, one with an https scheme and one
        // with an upper-case scheme. Both absolute sources are expected to be listed exactly as
        // written.
        server.addPage(u"/frames.html"_s,
            "<html><head><title>Framed</title></head><frameset cols=\"30%,30%,40%\">"
            "<frame src=\"one.html\" name=\"left\">"
            "<frame src=\"https://127.0.0.1:9/secure.html\" name=\"secure\">"
            "<frame src=\"HTTP://127.0.0.1:9/loud.html\" name=\"loud\"></frameset></html>");
        server.addPage(u"/mail.html"_s,
            page("Only mail",
                "<p>Write to us.</p><a href=\"mailto:a@example.org\">Mail A</a>"
                "<a href=\"mailto:b@example.org\">Mail B</a>"));
        server.addPage(u"/gallery.html"_s,
            page("Gallery", "<a href=\"picture.png\">The picture</a><a href=\"one.html\">Chapter One</a>"));
        // /hangs never answers, so the one link on slow.html keeps an import-all load pending for
        // the cancel test.
        server.addSilentPath(u"/hangs"_s);
        server.addPage(u"/slow.html"_s, page("Slow", "<a href=\"hangs\">A page that never comes</a>"));
        // Served with an image content type, so following this link loads an image rather than an
        // HTML document.
        server.addPage(u"/picture.png"_s,
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAA"
                                   "BJRU5ErkJggg=="),
            "image/png");
    }

    // Opens the dialog on `path` of the fixture site and waits until the page is in.
    std::unique_ptr<WebImporter> open(const QString& path, const QString& target = {})
    {
        // An empty path gives the dialog no start address. In that case nothing loads, so waiting
        // for documentComplete would only time out.
        auto importer = std::make_unique<WebImporter>(*doc, path.isEmpty() ? QString() : server.url(path), target);
        if (!path.isEmpty()) {
            // The spy is created before show(), so a load that completes during show() is still
            // counted.
            QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);
            importer->show();
            EXPECT_TRUE(complete.wait(20000));
        } else {
            importer->show();
        }
        return importer;
    }

    // Returns whether the navigation completed within 20 seconds.
    static bool loadIn(WebImporter& importer, const QString& url)
    {
        QSignalSpy complete(importer.browser(), &WebBrowser::documentComplete);
        importer.browser()->navigate(url);
        return complete.wait(20000);
    }

    // Link entries are the children of the single top-level item. The result is empty when the
    // tree has no top-level item.
    static QStringList treeLabels(const WebImporter& importer)
    {
        QStringList labels;
        const QTreeWidgetItem* root = importer.linkTree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            labels.append(root->child(i)->text(0));
        return labels;
    }

    static QString countLabel(const WebImporter& importer)
    {
        // Looks the label up by object name, so renaming it in the dialog breaks every count
        // check.
        return importer.findChild<QLabel*>(u"linkCountLabel"_s)->text();
    }

    static void click(const WebImporter& importer, const QString& button)
    {
        importer.findChild<QPushButton*>(button)->click();
    }

    TestHttpServer server;
};

TEST_F(WebImporterTest, ListsThePageLinksAndFollowsAClickedOne)
{
    auto importer = open(u"/kinds.html"_s);
    EXPECT_TRUE(importer->isMaximized());
    EXPECT_EQ(importer->windowTitle(), u"Every kind of link"_s);
    EXPECT_EQ(importer->addressBox()->currentText(), server.url(u"/kinds.html"_s));
    ASSERT_EQ(importer->linkTree()->topLevelItemCount(), 1);
    EXPECT_EQ(importer->linkTree()->topLevelItem(0)->text(0), u"Links Available from this page"_s);
    EXPECT_EQ(treeLabels(*importer),
        (QStringList {u"Chapter One"_s, u"Chapter Two"_s, u"A local file"_s, u"A script"_s, u"Some data"_s}));
    // linkList holds resolved absolute addresses in the same order as the tree.
    EXPECT_EQ(importer->linkList().at(0), server.url(u"/one.html"_s));
    EXPECT_EQ(importer->linkList().at(1), server.url(u"/two.html"_s));
    EXPECT_EQ(countLabel(*importer), u"5 Links in this Page(Click 2 Go to Link)"_s);

    // A click on the second link goes there, and the tree then shows that page's links.
    QTreeWidgetItem* second = importer->linkTree()->topLevelItem(0)->child(1);
    QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);
    // The mouse click goes to the viewport at the item's rectangle centre, because the view's
    // viewport receives the mouse events.
    const QRect rect = importer->linkTree()->visualItemRect(second);
    QTest::mouseClick(importer->linkTree()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->browser()->locationUrl(), server.url(u"/two.html"_s));
    EXPECT_EQ(importer->windowTitle(), u"The Second Chapter"_s);
    EXPECT_EQ(importer->pageTitle(), u"The Second Chapter"_s);
    EXPECT_EQ(countLabel(*importer), u"0 Links in this Page(Click 2 Go to Link)"_s);

    ASSERT_TRUE(loadIn(*importer, server.url(u"/many.html"_s)));
    // 300 links are capped at 255, so the last one listed is number 254, counting from 0.
    EXPECT_EQ(importer->linkCount(), 255);
    EXPECT_EQ(countLabel(*importer), u"255 Links in this Page(Click 2 Go to Link)"_s);
    EXPECT_EQ(treeLabels(*importer).last(), u"Link number 254"_s);

    // Frames are listed with their sources: relative ones resolved, absolute ones of any scheme kept.
    ASSERT_TRUE(loadIn(*importer, server.url(u"/frames.html"_s)));
    EXPECT_EQ(treeLabels(*importer),
        (QStringList {u"Frames Page->   left"_s, u"Frames Page->   secure"_s, u"Frames Page->   loud"_s}));
    EXPECT_EQ(importer->linkList(),
        (QStringList {
            server.url(u"/one.html"_s), u"https://127.0.0.1:9/secure.html"_s, u"HTTP://127.0.0.1:9/loud.html"_s}));
}

// Making chapter 1 current and passing a target file makes "import this page" rewrite that chapter
// in place instead of appending one.
TEST_F(WebImporterTest, ImportThisPageRewritesTheCurrentChapter)
{
    doc->setCurrent(doc->currentBookIndex(), 1);
    const QString target = tempPath(u"target.txt"_s);
    auto importer = open(u"/one.html"_s, target);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    click(*importer, u"importPageButton"_s);

    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    // Paragraphs are joined by a blank CRLF line and there is no trailing newline. The multi-byte
    // UTF-8 text must come through unchanged.
    EXPECT_EQ(readFile(target), QByteArray("It was a dark night.\r\n\r\nCaf\xc3\xa9 au lait."));
    ASSERT_EQ(tales().chapters.size(), 3u);
    const Chapter& chapter = chapterAt(1);
    EXPECT_EQ(chapter.ch_title, u"The First Chapter"_s);
    EXPECT_EQ(chapter.ch_input_txt, target);
    EXPECT_EQ(chapter.ch_input_url, server.url(u"/one.html"_s));
    EXPECT_EQ(chapter.ch_voice_name, u"Default Voice"_s);
    // The output name comes from book number 1 and chapter index 1.
    EXPECT_EQ(chapter.ch_output_file, bookFolder() + u"Book_1Chapter_1.mp3"_s);
}

// Without a target file, the page becomes a new chapter at index 3. Its text file is named from
// the book title and that index.
TEST_F(WebImporterTest, ImportThisPageWithoutAChapterAppendsOne)
{
    auto importer = open(u"/two.html"_s);
    click(*importer, u"importPageButton"_s);

    ASSERT_EQ(tales().chapters.size(), 4u);
    const Chapter& chapter = chapterAt(3);
    EXPECT_EQ(chapter.ch_title, u"The Second Chapter"_s);
    EXPECT_EQ(chapter.ch_input_txt, bookFolder() + u"Tales_Chapter_3.txt"_s);
    EXPECT_EQ(chapter.ch_output_file, bookFolder() + u"Book_1Chapter_3.mp3"_s);
    EXPECT_EQ(readFile(chapter.ch_input_txt), QByteArray("Morning came."));
}

// The page on show is appended first, then each listed link that has a web address, in list order.
// This gives chapters 3, 4 and 5.
TEST_F(WebImporterTest, ImportAllPagesAppendsTheLinkedWebPagesAndCloses)
{
    doc->setCurrent(doc->currentBookIndex(), 1);
    auto importer = open(u"/kinds.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    // The page on show, then its two web links; the file, script and data links are not loaded.
    ASSERT_EQ(tales().chapters.size(), 6u);
    const QStringList titles {u"Every kind of link"_s, u"The First Chapter"_s, u"The Second Chapter"_s};
    for (int i = 0; i < 3; ++i) {
        const Chapter& chapter = chapterAt(3 + i);
        EXPECT_EQ(chapter.ch_title, titles.at(i));
        EXPECT_EQ(chapter.ch_output_file, bookFolder() + u"Book_1Chapter_%1.mp3"_s.arg(3 + i));
        EXPECT_EQ(chapter.ch_input_txt, bookFolder() + u"Tales_Chapter_%1.txt"_s.arg(3 + i));
    }
    EXPECT_EQ(chapterAt(1).ch_title, u"Old 1"_s); // the current chapter was not touched
    EXPECT_EQ(readFile(chapterAt(4).ch_input_txt), QByteArray("It was a dark night.\r\n\r\nCaf\xc3\xa9 au lait."));
    // one.html is fetched only once, even though it was listed twice on the page.
    EXPECT_EQ(server.requests().count(u"/one.html"_s), 1);
    // The appended chapters are also written to the library data file.
    EXPECT_TRUE(readFile(doc->dataFilePath()).contains("Tales_Chapter_5.txt"));
}

// A page whose only links are mailto links lists none, so "import all" imports just that page and
// closes the dialog after a short delay.
TEST_F(WebImporterTest, ImportAllPagesOnAPageWithOnlyMailLinksImportsThatPage)
{
    auto importer = open(u"/mail.html"_s);
    EXPECT_EQ(countLabel(*importer), u"0 Links in this Page(Click 2 Go to Link)"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    click(*importer, u"importAllButton"_s);
    EXPECT_EQ(finished.size(), 0); // it waits a moment before closing
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(tales().chapters.size(), 4u);
    EXPECT_EQ(chapterAt(3).ch_title, u"Only mail"_s);
}

// The gallery's first link is an image. Loading it halts the import with the remaining queue kept,
// so one.html is never requested and the dialog stays open.
TEST_F(WebImporterTest, AnImageStopsImportAllPages)
{
    auto importer = open(u"/gallery.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);

    click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(complete.wait(20000));

    EXPECT_EQ(importer->browser()->locationUrl(), server.url(u"/picture.png"_s));
    EXPECT_EQ(tales().chapters.size(), 4u); // the gallery page only
    EXPECT_EQ(importer->importQueue(), QStringList {server.url(u"/one.html"_s)});
    EXPECT_EQ(importer->linkTree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(server.requests().count(u"/one.html"_s), 0);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(importer->isVisible());
}

// Three chapters share one address and one uses an upper-case scheme. The box is expected to list
// the upper-case address first and keep the duplicates, while the chapter without an address is
// skipped.
TEST_F(WebImporterTest, OffersTheLibraryAddressesAndOpensBlankWithoutAStartAddress)
{
    tales().chapters.at(0).ch_input_url = u"http://b.example.org/same"_s;
    tales().chapters.at(1).ch_input_url = u"http://b.example.org/same"_s;
    tales().chapters.at(2).ch_input_url = u"http://b.example.org/same"_s;
    Chapter other;
    other.ch_input_url = u"HTTP://A.example.org/first"_s;
    tales().chapters.push_back(other);
    tales().chapters.push_back(Chapter {}); // no address: not offered
    // The dialog reads the addresses from the saved data file, so the edits are written first.
    ASSERT_TRUE(doc->writeDataFile());

    auto importer = open({});
    QStringList items;
    for (int i = 0; i < importer->addressBox()->count(); ++i)
        items.append(importer->addressBox()->itemText(i));
    EXPECT_EQ(items,
        (QStringList {u"HTTP://A.example.org/first"_s, u"http://b.example.org/same"_s, u"http://b.example.org/same"_s,
            u"http://b.example.org/same"_s}));
    EXPECT_EQ(importer->addressBox()->currentText(), QString());
    EXPECT_TRUE(importer->browser()->locationUrl().isEmpty());
    // No prompt is expected when the data file reads correctly.
    EXPECT_TRUE(prompt.records.isEmpty());

    // Choosing an address from the list goes there.
    importer->addressBox()->setItemText(0, server.url(u"/one.html"_s));
    QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);
    Q_EMIT importer->addressBox()->activated(0);
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->browser()->locationUrl(), server.url(u"/one.html"_s));
    EXPECT_EQ(server.requests().count(u"/one.html"_s), 1);
}

// Replacing the data file with a folder makes reading it fail. The failure is expected as one
// prompt naming the path, with the dialog still open and an empty address box.
TEST_F(WebImporterTest, AnUnreadableLibraryFileIsReportedAndTheDialogStillOpens)
{
    ASSERT_TRUE(QFile::remove(doc->dataFilePath()));
    ASSERT_TRUE(QDir().mkpath(doc->dataFilePath())); // exists, but cannot be read as a file
    auto importer = open({});
    EXPECT_EQ(
        prompt.texts(), QStringList {u"Data File Error: %1\n%1 is a folder, not a file"_s.arg(doc->dataFilePath())});
    EXPECT_EQ(importer->addressBox()->count(), 0);
    EXPECT_TRUE(importer->isVisible());
}

// Links to the page's own fragments are treated as that page, and fragments of one.html as
// one.html. Import all should therefore add exactly two chapters and fetch one.html once.
TEST_F(WebImporterTest, ImportAllPagesImportsEachPageOnce)
{
    // A table of contents that links to its own headings and, by several
    // fragments, into one other page.
    server.addPage(u"/book.html"_s,
        page("Book",
            "<a href=\"#c1\">Chapter 1</a> <a href=\"#c2\">Chapter 2</a>"
            "<a href=\"one.html\">One</a> <a href=\"one.html#start\">One, start</a>"
            "<a href=\"one.html#end\">One, end</a>"
            "<h2 id=\"c1\">One</h2><h2 id=\"c2\">Two</h2>"));
    auto importer = open(u"/book.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(tales().chapters.size(), 5u);
    EXPECT_EQ(chapterAt(3).ch_input_url, server.url(u"/book.html"_s));
    EXPECT_EQ(chapterAt(4).ch_input_url, server.url(u"/one.html"_s));
    EXPECT_EQ(server.requests().count(u"/one.html"_s), 1);
}

TEST_F(WebImporterTest, TheLinkListStartsAtItsTopAndTheControlsHaveNames)
{
    auto importer = open(u"/many.html"_s);
    QTreeWidget* tree = importer->linkTree();
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), kMaxPageLinks);
    // After resizing, the tree should still be scrolled to its top: the first item is visible and
    // the 255th is not.
    importer->resize(900, 500);
    // The new size is laid out once the posted layout requests have run.
    runPostedEvents();
    // The first item is in view, not the last.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(tree->topLevelItem(0))));
    EXPECT_FALSE(
        tree->viewport()->rect().intersects(tree->visualItemRect(tree->topLevelItem(0)->child(kMaxPageLinks - 1))));
    EXPECT_EQ(importer->addressBox()->accessibleName(), u"Address"_s);
    EXPECT_EQ(tree->accessibleName(), u"Links in this page"_s);
}

// Cancelling during import all should close the dialog as rejected and add nothing beyond the page
// already imported.
TEST_F(WebImporterTest, CancelEndsImportAllPages)
{
    auto importer = open(u"/slow.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    click(*importer, u"importAllButton"_s);
    ASSERT_EQ(tales().chapters.size(), 4u); // the page on show is in; the next one is on its way
    // This waits until the hanging load is really in flight, so the cancel meets a pending
    // navigation.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().contains(u"/hangs"_s); }, 20000));

    QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);
    click(*importer, u"cancelButton"_s);
    // The stopped load still emits documentComplete, but only after the dialog has finished.
    ASSERT_TRUE(complete.wait(20000)); // the stopped load reports in after the dialog has closed
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    EXPECT_EQ(tales().chapters.size(), 4u);
}

TEST_F(WebImporterTest, TheShippedStartPageLinksToBookSitesAndSearchGoesToTheConfiguredPage)
{
    // The shipped start page is read from the source tree, located relative to the test data
    // folder that QUILL_TEST_DATA_DIR gives.
    const QString startPage
        = QDir::cleanPath(QStringLiteral(QUILL_TEST_DATA_DIR "/../../../resources/share/import-start.html"));
    auto importer = std::make_unique<WebImporter>(*doc, QUrl::fromLocalFile(startPage).toString(), QString());
    QSignalSpy complete(importer->browser(), &WebBrowser::documentComplete);
    importer->show();
    ASSERT_TRUE(complete.wait(20000));
    // The shipped page is expected to list eight links, all of them https.
    EXPECT_EQ(countLabel(*importer), u"8 Links in this Page(Click 2 Go to Link)"_s);
    for (const QString& address : importer->linkList())
        EXPECT_TRUE(address.startsWith(u"https://"_s)) << qPrintable(address);

    // The search address is set after the dialog opened. Its use on the next line shows the
    // setting is read when the search button is clicked.
    openProfile()->setValue(QLatin1String(kSearchPageKey), server.url(u"/two.html"_s));
    click(*importer, u"searchButton"_s);
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->browser()->locationUrl(), server.url(u"/two.html"_s));
}
