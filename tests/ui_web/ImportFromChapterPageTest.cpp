// "Import All Pages" started from the Chapter page of the main window with
// both views attached. Every imported page becomes a chapter that is saved and
// announced while the import dialog is still open; the page that opened the
// dialog must come through that, and each page is imported once however many
// links with different #fragments lead to it.

#include "gui/library/ChapterPage.h"
#include "gui/library/LibraryTree.h"
#include "gui/library/PageSheet.h"
#include "gui/library/PageView.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryModel.h"
#include "render/VoiceEngine.h"
#include "support/PostedEvents.h"
#include "support/RecordingPrompt.h"
#include "webimport/TestHttpServer.h"
#include "webimport/WebImporter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray pageHtml(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class ImportFromChapterPageTest : public testing::Test
{
protected:
    static constexpr int kPages = 20;

    void SetUp() override
    {
        qputenv("QUILLOMAT_NULL_AUDIO", "1");
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(server.listen());
        // 300 links into 20 pages, as a manual's index points into its chapters
        // at many places: each page once plain, then with #fragments.
        QByteArray links;
        for (int i = 0; i < 300; ++i) {
            const QByteArray page = QByteArray::number(i % kPages);
            links += "<a href=\"/p" + page + (i < kPages ? QByteArray() : "#s" + QByteArray::number(i)) + "\">Link "
                + QByteArray::number(i) + "</a> ";
        }
        for (int page = 0; page < kPages; ++page) {
            const QByteArray number = QByteArray::number(page);
            server.addPage("/p"_L1 + QString::number(page),
                pageHtml("Page " + number, "<p>Text of page " + number + ".</p><h2 id=\"s" + number + "\">Part</h2>"));
        }
        server.addPage(u"/index.html"_s, pageHtml("Index", links));

        DocumentPaths paths {m_folder.filePath(u"quill.dat"_s), m_folder.filePath(u"quill.cnf"_s)};
        auto engine = std::make_unique<VoiceEngine>(EventLog(&prompt));
        ASSERT_TRUE(engine->createVoice());
        document = std::make_unique<Document>(prompt, std::move(engine), paths);
        reportDocumentProblemsTo(*document, prompt);

        Book book {u"Manual"_s, u"Reader"_s, m_folder.filePath(u"books/"_s), u"Manual_"_s, {}};
        Chapter first;
        first.ch_title = u"Manual_0"_s;
        first.ch_input_txt = book.bk_dir + u"Manual_0.txt"_s;
        first.ch_input_url = server.url(u"/index.html"_s);
        book.chapters.push_back(first);
        document->library().books = {book};
        document->setCurrent(0, 0);
        ASSERT_TRUE(document->writeDataFile());

        frame = std::make_unique<MainWindow>(*document);
        tree = new LibraryTree(*document);
        right = new PageView(*document);
        tree->setContextActions(frame->mainActions().contextMenuActions());
        frame->setPanes(tree, right);
        tree->onInitialUpdate();
        right->onInitialUpdate();
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // The chapter is current and on show, as after the user picked it.
        document->setCurrent(0, 0);
        document->saveAndNotify();
        ASSERT_NE(sheet().pageChapter(), nullptr);
        ASSERT_TRUE(sheet().pageChapter()->isLoaded());
    }

    void TearDown() override
    {
        if (auto* engine = dynamic_cast<VoiceEngine*>(document->voiceEngine())) {
            engine->stop();
            engine->waitForJobs();
        }
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document.reset();
    }

    PageSheet& sheet() const { return *right->sheet(); }

    TestHttpServer server;
    RecordingPrompt prompt;
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> frame;
    LibraryTree* tree = nullptr;
    PageView* right = nullptr;

private:
    QTemporaryDir m_folder;
};

TEST_F(ImportFromChapterPageTest, ImportAllPagesKeepsThePageAndImportsEachPageOnce)
{
    ChapterPage* page = sheet().pageChapter();
    bool started = false;
    bool finished = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* importer = frame->findChild<WebImporter*>();
        // Once the index's links are listed, "Import All Pages".
        if (!importer || started || importer->linkCount() == 0)
            return;
        started = true;
        QObject::connect(importer, &QDialog::finished, [&] { finished = true; });
        importer->findChild<QPushButton*>(u"importAllButton"_s)->click();
    });
    watcher.start(20);
    page->importWebButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 110000));
    watcher.stop();
    // What the import posted as it ended has happened by now.
    runPostedEvents();

    // The index and each of the 20 pages its 255 listed links lead into became
    // one chapter after the first.
    const std::vector<Chapter>& chapters = document->library().books.at(0).chapters;
    ASSERT_EQ(chapters.size(), std::size_t(1 + 1 + kPages));
    QSet<QString> pages;
    for (std::size_t i = 1; i < chapters.size(); ++i)
        pages.insert(QUrl(chapters.at(i).ch_input_url).adjusted(QUrl::RemoveFragment).toString());
    EXPECT_EQ(pages.size(), 1 + kPages);
    EXPECT_EQ(chapters.back().ch_title, u"Page %1"_s.arg(kPages - 1));
    for (int number = 0; number < kPages; ++number)
        EXPECT_EQ(server.requests().count(u"/p%1"_s.arg(number)), 1);

    // The same Chapter page shows the chapter the import ended on, the tree lists every chapter.
    EXPECT_EQ(sheet().pageChapter(), page);
    EXPECT_EQ(document->currentChapterIndex(), int(chapters.size()) - 1);
    const QModelIndex bookItem = tree->libraryModel()->bookIndex(0);
    ASSERT_TRUE(bookItem.isValid());
    EXPECT_EQ(tree->model()->rowCount(bookItem), int(chapters.size()));
    EXPECT_EQ(tree->currentIndex(), tree->libraryModel()->chapterIndex(0, int(chapters.size()) - 1));
    EXPECT_EQ(page->titleEdit()->text(), chapters.back().ch_title);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
}

} // namespace
