#include "CTestHttpServer.h"
#include "ImportLibraryFixture.h"
#include "webimport/CWebBrowser2.h"
#include "webimport/CWebImporter.h"
#include "webimport/PageLinks.h"
#include "webimport/WebImportSettings.h"

#include "app/ProgramFiles.h"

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

QByteArray Page(const QByteArray& title, const QByteArray& body)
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
        ImportLibraryFixture::SetUp();
        ASSERT_TRUE(server.Listen());
        server.AddPage(u"/kinds.html"_s,
            Page("Every kind of link",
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
        server.AddPage(
            u"/one.html"_s, Page("The First Chapter", "<p>It was a dark night.</p><p>Caf\xc3\xa9 au lait.</p>"));
        server.AddPage(u"/two.html"_s, Page("The Second Chapter", "<p>Morning came.</p>"));
        QByteArray many;
        for (int i = 0; i < 300; ++i)
            many += "<a href=\"/n" + QByteArray::number(i) + "\">Link number " + QByteArray::number(i) + "</a> ";
        server.AddPage(u"/many.html"_s, Page("Many links", many));
        server.AddPage(u"/frames.html"_s,
            "<html><head><title>Framed</title></head><frameset cols=\"30%,30%,40%\">"
            "<frame src=\"one.html\" name=\"left\">"
            "<frame src=\"https://127.0.0.1:9/secure.html\" name=\"secure\">"
            "<frame src=\"HTTP://127.0.0.1:9/loud.html\" name=\"loud\"></frameset></html>");
        server.AddPage(u"/mail.html"_s,
            Page("Only mail",
                "<p>Write to us.</p><a href=\"mailto:a@example.org\">Mail A</a>"
                "<a href=\"mailto:b@example.org\">Mail B</a>"));
        server.AddPage(u"/gallery.html"_s,
            Page("Gallery", "<a href=\"picture.png\">The picture</a><a href=\"one.html\">Chapter One</a>"));
        server.AddSilentPath(u"/hangs"_s);
        server.AddPage(u"/slow.html"_s, Page("Slow", "<a href=\"hangs\">A page that never comes</a>"));
        server.AddPage(u"/picture.png"_s,
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAA"
                                   "BJRU5ErkJggg=="),
            "image/png");
    }

    // Opens the dialog on `path` of the fixture site and waits until the page is in.
    std::unique_ptr<CWebImporter> Open(const QString& path, const QString& target = {})
    {
        auto importer = std::make_unique<CWebImporter>(*doc, path.isEmpty() ? QString() : server.Url(path), target);
        if (!path.isEmpty()) {
            QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);
            importer->show();
            EXPECT_TRUE(complete.wait(20000));
        } else {
            importer->show();
        }
        return importer;
    }

    static bool LoadIn(CWebImporter& importer, const QString& url)
    {
        QSignalSpy complete(importer.Browser(), &CWebBrowser2::DocumentComplete);
        importer.Browser()->Navigate(url);
        return complete.wait(20000);
    }

    static QStringList TreeLabels(const CWebImporter& importer)
    {
        QStringList labels;
        const QTreeWidgetItem* root = importer.LinkTree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            labels.append(root->child(i)->text(0));
        return labels;
    }

    static QString CountLabel(const CWebImporter& importer)
    {
        return importer.findChild<QLabel*>(u"linkCountLabel"_s)->text();
    }

    static void Click(const CWebImporter& importer, const QString& button)
    {
        importer.findChild<QPushButton*>(button)->click();
    }

    CTestHttpServer server;
};

TEST_F(WebImporterTest, ListsThePageLinksAndFollowsAClickedOne)
{
    auto importer = Open(u"/kinds.html"_s);
    EXPECT_TRUE(importer->isMaximized());
    EXPECT_EQ(importer->windowTitle(), u"Every kind of link"_s);
    EXPECT_EQ(importer->AddressBox()->currentText(), server.Url(u"/kinds.html"_s));
    ASSERT_EQ(importer->LinkTree()->topLevelItemCount(), 1);
    EXPECT_EQ(importer->LinkTree()->topLevelItem(0)->text(0), u"Links Available from this page"_s);
    EXPECT_EQ(TreeLabels(*importer),
        (QStringList {u"Chapter One"_s, u"Chapter Two"_s, u"A local file"_s, u"A script"_s, u"Some data"_s}));
    EXPECT_EQ(importer->LinkList().at(0), server.Url(u"/one.html"_s));
    EXPECT_EQ(importer->LinkList().at(1), server.Url(u"/two.html"_s));
    EXPECT_EQ(CountLabel(*importer), u"5 Links in this Page(Click 2 Go to Link)"_s);

    // A click on the second link goes there, and the tree then shows that page's links.
    QTreeWidgetItem* second = importer->LinkTree()->topLevelItem(0)->child(1);
    QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);
    const QRect rect = importer->LinkTree()->visualItemRect(second);
    QTest::mouseClick(importer->LinkTree()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->Browser()->LocationURL(), server.Url(u"/two.html"_s));
    EXPECT_EQ(importer->windowTitle(), u"The Second Chapter"_s);
    EXPECT_EQ(importer->PageTitle(), u"The Second Chapter"_s);
    EXPECT_EQ(CountLabel(*importer), u"0 Links in this Page(Click 2 Go to Link)"_s);

    ASSERT_TRUE(LoadIn(*importer, server.Url(u"/many.html"_s)));
    EXPECT_EQ(importer->LinkCount(), 255);
    EXPECT_EQ(CountLabel(*importer), u"255 Links in this Page(Click 2 Go to Link)"_s);
    EXPECT_EQ(TreeLabels(*importer).last(), u"Link number 254"_s);

    // Frames are listed with their sources: relative ones resolved, absolute ones of any scheme kept.
    ASSERT_TRUE(LoadIn(*importer, server.Url(u"/frames.html"_s)));
    EXPECT_EQ(TreeLabels(*importer),
        (QStringList {u"Frames Page->   left"_s, u"Frames Page->   secure"_s, u"Frames Page->   loud"_s}));
    EXPECT_EQ(importer->LinkList(),
        (QStringList {
            server.Url(u"/one.html"_s), u"https://127.0.0.1:9/secure.html"_s, u"HTTP://127.0.0.1:9/loud.html"_s}));
}

TEST_F(WebImporterTest, ImportThisPageRewritesTheCurrentChapter)
{
    doc->SetCurrentChapterIndex(1);
    const QString target = TempPath(u"target.txt"_s);
    auto importer = Open(u"/one.html"_s, target);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    Click(*importer, u"importPageButton"_s);

    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_EQ(ReadFile(target), QByteArray("It was a dark night.\r\n\r\nCaf\xc3\xa9 au lait."));
    ASSERT_EQ(Tales().chapters.size(), 3u);
    const CChapter& chapter = ChapterAt(1);
    EXPECT_EQ(chapter.ch_title, u"The First Chapter"_s);
    EXPECT_EQ(chapter.ch_input_txt, target);
    EXPECT_EQ(chapter.ch_input_url, server.Url(u"/one.html"_s));
    EXPECT_EQ(chapter.ch_voice_name, u"Default Voice"_s);
    EXPECT_EQ(chapter.ch_output_file, BookFolder() + u"Book_1Chapter_1.mp3"_s);
}

TEST_F(WebImporterTest, ImportThisPageWithoutAChapterAppendsOne)
{
    auto importer = Open(u"/two.html"_s);
    Click(*importer, u"importPageButton"_s);

    ASSERT_EQ(Tales().chapters.size(), 4u);
    const CChapter& chapter = ChapterAt(3);
    EXPECT_EQ(chapter.ch_title, u"The Second Chapter"_s);
    EXPECT_EQ(chapter.ch_input_txt, BookFolder() + u"Tales_Chapter_3.txt"_s);
    EXPECT_EQ(chapter.ch_output_file, BookFolder() + u"Book_1Chapter_3.mp3"_s);
    EXPECT_EQ(ReadFile(chapter.ch_input_txt), QByteArray("Morning came."));
}

TEST_F(WebImporterTest, ImportAllPagesAppendsTheLinkedWebPagesAndCloses)
{
    doc->SetCurrentChapterIndex(1);
    auto importer = Open(u"/kinds.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    Click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    // The page on show, then its two web links; the file, script and data links are not loaded.
    ASSERT_EQ(Tales().chapters.size(), 6u);
    const QStringList titles {u"Every kind of link"_s, u"The First Chapter"_s, u"The Second Chapter"_s};
    for (int i = 0; i < 3; ++i) {
        const CChapter& chapter = ChapterAt(3 + i);
        EXPECT_EQ(chapter.ch_title, titles.at(i));
        EXPECT_EQ(chapter.ch_output_file, BookFolder() + u"Book_1Chapter_%1.mp3"_s.arg(3 + i));
        EXPECT_EQ(chapter.ch_input_txt, BookFolder() + u"Tales_Chapter_%1.txt"_s.arg(3 + i));
    }
    EXPECT_EQ(ChapterAt(1).ch_title, u"Old 1"_s); // the current chapter was not touched
    EXPECT_EQ(ReadFile(ChapterAt(4).ch_input_txt), QByteArray("It was a dark night.\r\n\r\nCaf\xc3\xa9 au lait."));
    EXPECT_EQ(server.Requests().count(u"/one.html"_s), 1);
    EXPECT_TRUE(ReadFile(doc->DataFilePath()).contains("Tales_Chapter_5.txt"));
}

TEST_F(WebImporterTest, ImportAllPagesOnAPageWithOnlyMailLinksImportsThatPage)
{
    auto importer = Open(u"/mail.html"_s);
    EXPECT_EQ(CountLabel(*importer), u"0 Links in this Page(Click 2 Go to Link)"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);

    Click(*importer, u"importAllButton"_s);
    EXPECT_EQ(finished.size(), 0); // it waits a moment before closing
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(Tales().chapters.size(), 4u);
    EXPECT_EQ(ChapterAt(3).ch_title, u"Only mail"_s);
}

TEST_F(WebImporterTest, AnImageStopsImportAllPages)
{
    auto importer = Open(u"/gallery.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);

    Click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(complete.wait(20000));

    EXPECT_EQ(importer->Browser()->LocationURL(), server.Url(u"/picture.png"_s));
    EXPECT_EQ(Tales().chapters.size(), 4u); // the gallery page only
    EXPECT_EQ(importer->ImportQueue(), QStringList {server.Url(u"/one.html"_s)});
    EXPECT_EQ(importer->LinkTree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(server.Requests().count(u"/one.html"_s), 0);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(importer->isVisible());
}

TEST_F(WebImporterTest, OffersTheLibraryAddressesAndOpensBlankWithoutAStartAddress)
{
    Tales().chapters.at(0).ch_input_url = u"http://b.example.org/same"_s;
    Tales().chapters.at(1).ch_input_url = u"http://b.example.org/same"_s;
    Tales().chapters.at(2).ch_input_url = u"http://b.example.org/same"_s;
    CChapter other;
    other.ch_input_url = u"HTTP://A.example.org/first"_s;
    Tales().chapters.push_back(other);
    Tales().chapters.push_back(CChapter {}); // no address: not offered
    ASSERT_TRUE(doc->WriteDataFile());

    auto importer = Open({});
    QStringList items;
    for (int i = 0; i < importer->AddressBox()->count(); ++i)
        items.append(importer->AddressBox()->itemText(i));
    EXPECT_EQ(items,
        (QStringList {u"HTTP://A.example.org/first"_s, u"http://b.example.org/same"_s, u"http://b.example.org/same"_s,
            u"http://b.example.org/same"_s}));
    EXPECT_EQ(importer->AddressBox()->currentText(), QString());
    EXPECT_TRUE(importer->Browser()->LocationURL().isEmpty());
    EXPECT_TRUE(prompt.records.isEmpty());

    // Choosing an address from the list goes there.
    importer->AddressBox()->setItemText(0, server.Url(u"/one.html"_s));
    QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);
    Q_EMIT importer->AddressBox()->activated(0);
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->Browser()->LocationURL(), server.Url(u"/one.html"_s));
    EXPECT_EQ(server.Requests().count(u"/one.html"_s), 1);
}

TEST_F(WebImporterTest, AnUnreadableLibraryFileIsReportedAndTheDialogStillOpens)
{
    ASSERT_TRUE(QFile::remove(doc->DataFilePath()));
    ASSERT_TRUE(QDir().mkpath(doc->DataFilePath())); // exists, but cannot be read as a file
    auto importer = Open({});
    EXPECT_EQ(prompt.Texts(), QStringList {u"Data File Error: %1"_s.arg(doc->DataFilePath())});
    EXPECT_EQ(importer->AddressBox()->count(), 0);
    EXPECT_TRUE(importer->isVisible());
}

TEST_F(WebImporterTest, ImportAllPagesImportsEachPageOnce)
{
    // A table of contents that links to its own headings and, by several
    // fragments, into one other page.
    server.AddPage(u"/book.html"_s,
        Page("Book",
            "<a href=\"#c1\">Chapter 1</a> <a href=\"#c2\">Chapter 2</a>"
            "<a href=\"one.html\">One</a> <a href=\"one.html#start\">One, start</a>"
            "<a href=\"one.html#end\">One, end</a>"
            "<h2 id=\"c1\">One</h2><h2 id=\"c2\">Two</h2>"));
    auto importer = Open(u"/book.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    Click(*importer, u"importAllButton"_s);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(Tales().chapters.size(), 5u);
    EXPECT_EQ(ChapterAt(3).ch_input_url, server.Url(u"/book.html"_s));
    EXPECT_EQ(ChapterAt(4).ch_input_url, server.Url(u"/one.html"_s));
    EXPECT_EQ(server.Requests().count(u"/one.html"_s), 1);
}

TEST_F(WebImporterTest, TheLinkListStartsAtItsTopAndTheControlsHaveNames)
{
    auto importer = Open(u"/many.html"_s);
    QTreeWidget* tree = importer->LinkTree();
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), kMaxPageLinks);
    importer->resize(900, 500);
    QTest::qWait(50);
    // The first item is in view, not the last.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(tree->topLevelItem(0))));
    EXPECT_FALSE(
        tree->viewport()->rect().intersects(tree->visualItemRect(tree->topLevelItem(0)->child(kMaxPageLinks - 1))));
    EXPECT_EQ(importer->AddressBox()->accessibleName(), u"Address"_s);
    EXPECT_EQ(tree->accessibleName(), u"Links in this page"_s);
}

TEST_F(WebImporterTest, CancelEndsImportAllPages)
{
    auto importer = Open(u"/slow.html"_s);
    QSignalSpy finished(importer.get(), &QDialog::finished);
    Click(*importer, u"importAllButton"_s);
    ASSERT_EQ(Tales().chapters.size(), 4u); // the page on show is in; the next one is on its way
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests().contains(u"/hangs"_s); }, 20000));

    QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);
    Click(*importer, u"cancelButton"_s);
    ASSERT_TRUE(complete.wait(20000)); // the stopped load reports in after the dialog has closed
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    EXPECT_EQ(Tales().chapters.size(), 4u);
}

TEST_F(WebImporterTest, TheShippedStartPageLinksToBookSitesAndSearchGoesToTheConfiguredPage)
{
    const QString startPage
        = QDir::cleanPath(QStringLiteral(QUILL_TEST_DATA_DIR "/../../../resources/share/import-start.html"));
    auto importer = std::make_unique<CWebImporter>(*doc, QUrl::fromLocalFile(startPage).toString(), QString());
    QSignalSpy complete(importer->Browser(), &CWebBrowser2::DocumentComplete);
    importer->show();
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(CountLabel(*importer), u"8 Links in this Page(Click 2 Go to Link)"_s);
    for (const QString& address : importer->LinkList())
        EXPECT_TRUE(address.startsWith(u"https://"_s)) << qPrintable(address);

    OpenProfile()->setValue(QLatin1String(kSearchPageKey), server.Url(u"/two.html"_s));
    Click(*importer, u"searchButton"_s);
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(importer->Browser()->LocationURL(), server.Url(u"/two.html"_s));
}
