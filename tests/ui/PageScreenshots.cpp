// Screenshots of the Book page with its statistics, and of the Chapter page
// while a word is highlighted and while the progress dialog is open, at the
// usual window size and at a small one. Runs only when QUILL_SCREENSHOT_DIR
// names the folder to write them to.

#include "PageTestSupport.h"
#include "gui/library/LibraryTree.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"
#include "library/LibraryModel.h"

#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit(). The && chain
// stops at the first failure, so a failed encode never commits a partial PNG.
bool savePicture(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

class PageScreenshots : public PageFixture
{
};

TEST_F(PageScreenshots, BookAndChapterPages)
{
    // Writing pictures is opt-in: without the variable the test is skipped rather than failed.
    const QString folder = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUILL_SCREENSHOT_DIR names the folder for the screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));

    QString longText;
    // Forty repeats make chapter 1 long enough for the word highlight to move past character 20
    // and for the progress bar to reach 10 before the job ends.
    for (int i = 0; i < 40; ++i)
        longText += u"The Time Traveller (for so it will be convenient to speak of him) was expounding a "
                    "recondite matter to us. "_s;
    makeBook({u"It was a bright cold day in April, and the clocks were striking thirteen."_s, longText,
        u"Call me Ishmael."_s});
    // Only chapters 0 and 1 get statistics, so the Book page shows filled rows beside an empty
    // one; i varies the text size (1200, 2000) and the times.
    for (int i = 0; i < 2; ++i) {
        chapter(i).ch_stat_sz_txt = QString::number(1200 + 800 * i);
        chapter(i).ch_stat_sz_wav = u"2,457,600"_s;
        chapter(i).ch_stat_time_wav = u"3/12/26 10:1%1:07"_s.arg(i);
        chapter(i).ch_stat_ttc_wav = u"0Day,00 hr,00mm,4%1s"_s.arg(i);
    }
    // Stored in the data file before the window is built.
    document->writeDataFile();

    MainWindow frame(*document);
    auto* tree = new LibraryTree(*document);
    auto* right = new PageView(*document);
    tree->setContextActions(frame.mainActions().contextMenuActions());
    frame.setPanes(tree, right);
    tree->onInitialUpdate();
    right->onInitialUpdate();
    frame.resize(1180, 760);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    const QModelIndex book = tree->libraryModel()->bookIndex(0);
    tree->setCurrentIndex(book);
    // The short wait lets the page redraw before grab().
    QTest::qWait(100);
    EXPECT_TRUE(savePicture(frame.grab().toImage(), folder + u"/book-page.png"_s));

    tree->expand(book);
    // Chapter 1 is the long text.
    tree->setCurrentIndex(tree->libraryModel()->chapterIndex(0, 1));
    QTest::qWait(100);
    ChapterPage* page = right->sheet()->pageChapter();
    ASSERT_NE(page, nullptr);
    page->speakButton()->click();
    // The highlighted word is the editor's selection; waiting up to 15 s until it starts past
    // character 20 ensures speech has moved beyond the opening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->editor()->textCursor().selectionStart() > 20; }, 15000));
    EXPECT_TRUE(savePicture(frame.grab().toImage(), folder + u"/chapter-speaking.png"_s));
    page->stopButton()->click();

    bool taken = false;
    {
        // Called every 20 ms while the watcher lives. The shot is taken once, and only after the
        // bar reaches 10, so the dialog shows progress.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<JobProgressDialog*>(modal);
            if (!dialog || taken || dialog->jobBar()->value() < 10)
                return;
            QImage shot = frame.grab().toImage();
            {
                QPainter painter(&shot);
                // The dialog is its own window, so frame.grab() misses it. Its image is painted
                // centred over the frame shot, with the offset scaled to the shot's device pixel
                // ratio.
                const QPoint corner = (frame.rect().center() - dialog->rect().center()) * shot.devicePixelRatio();
                painter.drawImage(corner, dialog->grab().toImage());
            }
            taken = savePicture(shot, folder + u"/chapter-progress.png"_s);
            // Cancelling ends the job, so jobFinished fires and the wait below returns.
            dialog->cancelButton()->click();
        });
        QSignalSpy ended(page, &ChapterPage::jobFinished);
        page->generateButton()->click();
        EXPECT_TRUE(ended.wait(60000));
    }
    EXPECT_TRUE(taken);

    frame.resize(820, 600);
    QTest::qWait(100);
    EXPECT_TRUE(savePicture(frame.grab().toImage(), folder + u"/chapter-small-window.png"_s));
    // Tab 0 is the Book page.
    right->sheet()->tabs()->setCurrentIndex(0);
    QTest::qWait(100);
    EXPECT_TRUE(savePicture(frame.grab().toImage(), folder + u"/book-small-window.png"_s));
}

} // namespace
