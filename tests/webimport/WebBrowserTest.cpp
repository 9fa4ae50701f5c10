/*
 * Tests WebBrowser against a TestHttpServer, sharing one server and one shown browser across the
 * suite. SetUpTestSuite registers pages for links, frames, scripts with a refresh tag, a hanging
 * path, a link to a new window, plain text and an image. Each test navigates and waits for
 * documentComplete, then reads the location, the title and status signals, and the PageDocument
 * from document(). The server's request list is shared, so tests compare counts before and after
 * rather than absolute numbers.
 */
#include "webimport/WebBrowser.h"
#include "TestHttpServer.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One server and one browser for the whole suite: starting the browser engine is
// the slow part, pages load in a few milliseconds.
class WebBrowserTest : public testing::Test
{
protected:
    // Runs once before any test in the suite. The browser is created after the pages, so every
    // page is in place before the first load.
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(s_server->listen());
        s_server->addPage(u"/links.html"_s,
            "<html><head><title>Links page</title></head><body>"
            "<h1>Heading</h1><p>First paragraph.</p>"
            "<a href=\"next.html\">The next page</a> <a name=\"here\">Anchor only</a>"
            "</body></html>");
        s_server->addPage(u"/next.html"_s, "<html><head><title>Next</title></head><body>Next body</body></html>");
        s_server->addPage(u"/frames.html"_s,
            "<html><head><title>Frames</title></head><frameset cols=\"50%,50%\">"
            "<frame src=\"next.html\" name=\"left\"><frame src=\""
                + s_server->url(u"/links.html"_s).toUtf8() + "\" name=\"right\"></frameset></html>");
        // The page has a script that would change the title and the paragraph, and a refresh tag
        // that would load next.html after one second.
        s_server->addPage(u"/scripted.html"_s,
            "<html><head><title>Still</title><meta http-equiv=\"refresh\" content=\"1;url=next.html\">"
            "<script>document.title = 'scripts ran';</script></head>"
            "<body><p id=\"p\">Original text</p>"
            "<script>document.getElementById('p').textContent = 'rewritten';</script></body></html>");
        s_server->addSilentPath(u"/hangs"_s);
        s_server->addPage(u"/elsewhere.html"_s,
            "<html><body style=\"margin:0\"><a href=\"next.html\" target=\"_blank\" "
            "style=\"display:block;width:400px;height:300px\">In a new window</a></body></html>");
        // The plain text page gets a text/plain type, and the image is served with an image/png
        // type.
        s_server->addPage(u"/plain.txt"_s, "Line one\nLine two\n", "text/plain; charset=utf-8");
        s_server->addPage(u"/picture.png"_s,
            QByteArray::fromBase64(
                "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
            "image/png");
        s_browser = std::make_unique<WebBrowser>();
        s_browser->resize(800, 600);
        // The browser is shown so the view renders and can take mouse clicks.
        s_browser->show();
    }

    static void TearDownTestSuite()
    {
        // The browser goes before the server, so no load is left talking to a deleted server.
        s_browser.reset();
        s_server.reset();
    }

    // Navigates and waits for the page's DocumentComplete.
    static bool load(const QString& path)
    {
        // The spy exists before navigate is called, so a completion that comes at once is still
        // caught.
        QSignalSpy complete(s_browser.get(), &WebBrowser::documentComplete);
        s_browser->navigate(s_server->url(path));
        return complete.wait(20000);
    }

    // Works like load() for any action, such as back, forward, refresh or stop, that ends in a
    // documentComplete.
    static bool waitForComplete(const std::function<void()>& action)
    {
        QSignalSpy complete(s_browser.get(), &WebBrowser::documentComplete);
        action();
        return complete.wait(20000);
    }

    static inline std::unique_ptr<TestHttpServer> s_server;
    static inline std::unique_ptr<WebBrowser> s_browser;
};

} // namespace

TEST_F(WebBrowserTest, ReadsTheLoadedDocumentAndRaisesTheEvents)
{
    QSignalSpy titles(s_browser.get(), &WebBrowser::titleChange);
    QSignalSpy status(s_browser.get(), &WebBrowser::statusTextChange);
    QSignalSpy complete(s_browser.get(), &WebBrowser::documentComplete);
    ASSERT_TRUE(load(u"/links.html"_s));

    EXPECT_EQ(s_browser->locationUrl(), s_server->url(u"/links.html"_s));
    EXPECT_TRUE(s_browser->lastLoadSucceeded());
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), u"Links page"_s);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), u"Done"_s);

    const std::optional<PageDocument> document = s_browser->document();
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(document->isHtml);
    QStringList tags;
    for (const PageElement& element : document->all)
        tags.append(element.tagName);
    // Elements come in document order, and both anchors count even though the second has only a
    // name.
    EXPECT_EQ(tags, (QStringList {u"html"_s, u"head"_s, u"title"_s, u"body"_s, u"h1"_s, u"p"_s, u"a"_s, u"a"_s}));
    EXPECT_EQ(document->all.at(6).innerText, u"The next page"_s);
    EXPECT_EQ(document->all.at(6).href, s_server->url(u"/next.html"_s)); // resolved by the page
    // An anchor with no href attribute gives an empty string.
    EXPECT_EQ(document->all.at(7).href, QString());
    ASSERT_TRUE(document->bodyOuterText.has_value());
    // Block elements are separated by blank lines, and the two inline anchors are joined by a
    // space.
    EXPECT_EQ(*document->bodyOuterText, u"Heading\n\nFirst paragraph.\n\nThe next page Anchor only"_s);

    // A framed page completes once; its frames keep their sources as written.
    ASSERT_TRUE(load(u"/frames.html"_s));
    // `complete` has counted since the top of the test: one for links.html and one for the framed
    // page.
    EXPECT_EQ(complete.size(), 2);
    const std::optional<PageDocument> framed = s_browser->document();
    ASSERT_TRUE(framed.has_value());
    QList<QPair<QString, QString>> frames;
    for (const PageElement& element : framed->all) {
        if (element.tagName == u"frame"_s)
            frames.append({element.src, element.name});
    }
    EXPECT_EQ(frames,
        (QList<QPair<QString, QString>> {{u"next.html"_s, u"left"_s}, {s_server->url(u"/links.html"_s), u"right"_s}}));
}

TEST_F(WebBrowserTest, TellsWebPagesFromOtherDocuments)
{
    ASSERT_TRUE(load(u"/plain.txt"_s));
    std::optional<PageDocument> document = s_browser->document();
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(document->isHtml); // plain text is shown as a page and can be imported
    EXPECT_EQ(document->bodyOuterText.value_or(QString()), u"Line one\nLine two\n"_s);

    ASSERT_TRUE(load(u"/picture.png"_s));
    document = s_browser->document();
    ASSERT_TRUE(document.has_value());
    // An image loads as a document but is not marked as HTML.
    EXPECT_FALSE(document->isHtml);
}

TEST_F(WebBrowserTest, RunsNoPageScriptsAndRefusesClientPull)
{
    // The server is shared by all the tests, so the later check compares against the count taken
    // here.
    const qsizetype requestsBefore = s_server->requests().count(u"/next.html"_s);
    ASSERT_TRUE(load(u"/scripted.html"_s));
    const std::optional<PageDocument> document = s_browser->document();
    ASSERT_TRUE(document.has_value());
    // Had the scripts run, the paragraph would read "rewritten".
    EXPECT_EQ(document->bodyOuterText.value_or(QString()), u"Original text"_s);

    // The title is the one in the markup, not the one the head script would have set.
    EXPECT_EQ(s_browser->pageTitle(), u"Still"_s);

    // The refresh tag asks for the next page a second after loading; it is refused.
    EXPECT_TRUE(QTest::qWaitFor([] { return s_browser->refusedClientPull(); }, 10000));
    EXPECT_TRUE(s_browser->locationUrl().endsWith(u"/scripted.html"_s));
    // The refused refresh never asked the server for next.html.
    EXPECT_EQ(s_server->requests().count(u"/next.html"_s), requestsBefore);
}

TEST_F(WebBrowserTest, StepsThroughHistoryAndAlwaysAsksTheServer)
{
    ASSERT_TRUE(load(u"/links.html"_s));
    ASSERT_TRUE(load(u"/next.html"_s));
    // The count is taken after both loads; back, forward and refresh below are compared against
    // it.
    const qsizetype asked = s_server->requests().count(u"/next.html"_s);

    ASSERT_TRUE(waitForComplete([] { s_browser->goBack(); }));
    EXPECT_EQ(s_browser->locationUrl(), s_server->url(u"/links.html"_s));
    ASSERT_TRUE(waitForComplete([] { s_browser->goForward(); }));
    EXPECT_EQ(s_browser->locationUrl(), s_server->url(u"/next.html"_s));

    // The server allows caching for an hour; the import browser keeps no cache.
    ASSERT_TRUE(waitForComplete([] { s_browser->refresh(); }));
    ASSERT_TRUE(load(u"/next.html"_s));
    // The refresh and the new load must each reach the server despite the max-age header, giving
    // at least two more requests.
    EXPECT_GE(s_server->requests().count(u"/next.html"_s), asked + 2);

    // Stop ends a load that cannot finish: the page on show stays.
    s_browser->navigate(s_server->url(u"/hangs"_s));
    // Waiting until the server has seen the request makes sure stop() interrupts a load that is
    // under way.
    ASSERT_TRUE(QTest::qWaitFor([] { return s_server->requests().contains(u"/hangs"_s); }, 20000));
    // Stopping the load also emits documentComplete, and the load counts as failed.
    ASSERT_TRUE(waitForComplete([] { s_browser->stop(); }));
    EXPECT_FALSE(s_browser->lastLoadSucceeded());
}

TEST_F(WebBrowserTest, ALinkForAnotherWindowOpensInThisOne)
{
    ASSERT_TRUE(load(u"/elsewhere.html"_s));
    // The view's focus proxy is the widget that takes the mouse events for the page.
    QWidget* surface = s_browser->view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    // The page's renderer may take clicks only some time after the load has
    // finished, later still on a busy machine: click until the link is followed.
    QSignalSpy complete(s_browser.get(), &WebBrowser::documentComplete);
    QDeadlineTimer deadline(20000);
    while (complete.isEmpty() && !deadline.hasExpired()) {
        // (50, 50) lies inside the block link; each click is followed by up to a second's wait for
        // the load.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        complete.wait(1000);
    }
    ASSERT_FALSE(complete.isEmpty());
    // The link's target="_blank" did not open a new window: the next page loaded in this browser.
    EXPECT_EQ(s_browser->locationUrl(), s_server->url(u"/next.html"_s));
}
