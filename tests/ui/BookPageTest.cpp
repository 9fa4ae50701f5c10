#include "gui/library/BookPage.h"

#include "PageTestSupport.h"
#include "render/BatchRunner.h"
#include "support/PostedEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

#include <set>

using namespace Qt::StringLiterals;

namespace {

void loseFocus(QWidget* edit)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &event);
}

// The status tips that reach a window (its status bar shows them).
class StatusTips final : public QObject
{
public:
    explicit StatusTips(QWidget* window) { window->installEventFilter(this); }
    QStringList tips;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StatusTip) {
            if (const QString tip = static_cast<QStatusTipEvent*>(event)->tip(); !tip.isEmpty())
                tips.append(tip);
        }
        return false;
    }
};

class BookPageTest : public PageFixture
{
protected:
    // Follows the progress dialogs of a batch: the job texts in order, and the
    // overall bar as each job reached its end, and the depth of the event
    // loops the dialogs were seen in.
    struct BatchLog
    {
        QStringList jobTexts;
        std::vector<int> overall;
        std::set<int> loopLevels;
    };

    std::unique_ptr<ModalWatcher> watchBatch(BatchLog& log, int cancelJob = 0)
    {
        return std::make_unique<ModalWatcher>([&log, cancelJob](QWidget* modal) {
            auto* dialog = qobject_cast<JobProgressDialog*>(modal);
            if (!dialog)
                return;
            log.loopLevels.insert(QThread::currentThread()->loopLevel());
            if (log.jobTexts.isEmpty() || log.jobTexts.last() != dialog->jobText()) {
                log.jobTexts.append(dialog->jobText());
                log.overall.push_back(-1);
            }
            log.overall.back() = dialog->overallBar()->value();
            if (dialog->jobNumber() == cancelJob && dialog->jobBar()->value() >= 10)
                dialog->cancelButton()->click();
        });
    }

    // Clicks a batch button, which returns at once with the batch running (or
    // with nothing to do); the batch then runs to its end from the event loop.
    void runBatch(QPushButton* button, BatchLog& log, int cancelJob = 0)
    {
        const auto watcher = watchBatch(log, cancelJob);
        QSignalSpy finished(&bookPage().batchRunner(), &BatchRunner::finished);
        button->click();
        if (!bookPage().batchRunner().isRunning())
            return;
        EXPECT_TRUE(log.jobTexts.isEmpty()); // no job ran inside the click
        ASSERT_TRUE(finished.wait(120000));
    }
};

TEST_F(BookPageTest, LoadFillsTheBoxesAndOneStatisticsRowPerChapter)
{
    makeBook({u"One."_s, u"Two."_s, u"Three."_s});
    chapter(1).ch_stat_sz_wav = u"1,234"_s;
    sheet().showCurrent();
    EXPECT_TRUE(bookPage().areBookControlsEnabled());
    EXPECT_TRUE(bookPage().batchCreateButton()->isEnabled());
    EXPECT_EQ(bookPage().bookNameEdit()->text(), u"Tales"_s);
    EXPECT_EQ(bookPage().authorEdit()->text(), u"Reader"_s);
    EXPECT_EQ(bookPage().prefixEdit()->text(), u"Tale_"_s);
    EXPECT_EQ(bookPage().folderEdit()->text(), bookFolder());

    QTreeWidget* list = bookPage().statisticsList();
    const QStringList headers {u"ChapterName"_s, u"TextSize"_s, u"WaveSize"_s, u"MP3Size"_s, u"Wav Created"_s,
        u"Wav Time Taken"_s, u"MP3 Created"_s, u"MP3 Time Taken"_s};
    const int widths[] = {120, 80, 80, 80, 120, 120, 120, 120};
    ASSERT_EQ(list->columnCount(), 8);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), headers.at(column));
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"Tale_1"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"1,234"_s);
    // Never rendered: the title and nothing else.
    for (int column = 1; column < 8; ++column)
        EXPECT_TRUE(list->topLevelItem(2)->text(column).isEmpty());

    document->setCurrent(-1, -1); // nothing selected
    EXPECT_FALSE(bookPage().areBookControlsEnabled());
    EXPECT_FALSE(bookPage().deleteAudioButton()->isEnabled());
}

TEST_F(BookPageTest, SaveDataStoresWhatIsTypedWhileTheFocusStaysInTheBox)
{
    makeBook({u"One."_s});
    bookPage().bookNameEdit()->setText(u"Typed"_s);
    document->onSaveData();
    EXPECT_EQ(document->library().books.at(0).bk_title, u"Typed"_s);
    EXPECT_TRUE(readFileBytes(document->dataFilePath()).contains("<bk_title>Typed</bk_title>"));
}

TEST_F(BookPageTest, EditsReachTheBookOnFocusLossAndConfirmSaves)
{
    makeBook({u"One."_s});
    bookPage().authorEdit()->setText(u"Someone"_s);
    loseFocus(bookPage().authorEdit());
    EXPECT_EQ(document->library().books.at(0).bk_author, u"Someone"_s);
    EXPECT_EQ(document->activeBookPage(), &bookPage());

    // Confirm with an empty name does nothing, not even store the other boxes.
    bookPage().bookNameEdit()->clear();
    bookPage().prefixEdit()->setText(u"Part_"_s);
    bookPage().confirm();
    EXPECT_EQ(document->library().books.at(0).chNamePrefix, u"Tale_"_s);
    EXPECT_FALSE(QFileInfo::exists(document->dataFilePath()));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // With a chapter current, the Book page behind it confirms the book alone.
    document->setCurrent(0, 0);
    bookPage().bookNameEdit()->setText(u"Stories"_s);
    bookPage().prefixEdit()->setText(u"Part_"_s);
    QTest::keyClick(bookPage().bookNameEdit(), Qt::Key_Return);
    EXPECT_EQ(document->library().books.at(0).bk_title, u"Stories"_s);
    EXPECT_EQ(document->library().books.at(0).chNamePrefix, u"Part_"_s);
    EXPECT_EQ(document->currentChapterIndex(), -1);
    EXPECT_TRUE(readFileBytes(document->dataFilePath()).contains("Stories"));
}

TEST_F(BookPageTest, BrowseFillsTheFolderBoxOnly)
{
    makeBook({u"One."_s});
    const QString chosen = folderPath(u"chosen"_s);
    prompt.queuePath(chosen);
    bookPage().browseButton()->click();
    EXPECT_EQ(bookPage().folderEdit()->text(), chosen);
    EXPECT_EQ(prompt.records.value(0).kind, u"folder"_s);
    EXPECT_EQ(document->library().books.at(0).bk_dir, bookFolder());
    // Cancelled: the box keeps its text.
    bookPage().browseButton()->click();
    EXPECT_EQ(bookPage().folderEdit()->text(), chosen);
}

TEST_F(BookPageTest, DeleteAllFilesDeletesAndReportsEvenWhenNothingWasThere)
{
    makeBook({u"One."_s, u"Two."_s});
    for (int i = 0; i < 2; ++i)
        writeFileBytes(chapter(i).ch_output_file, "RIFF");
    struct Case
    {
        QPushButton* button;
        QString message;
        QString Chapter::*deleted;
        QString Chapter::*kept;
    };
    const Case cases[] = {
        {bookPage().deleteAudioButton(), u"All audio files releated to this book has been deleted."_s,
            &Chapter::ch_output_file, &Chapter::ch_input_txt},
        {bookPage().deleteAudioButton(), u"All audio files releated to this book has been deleted."_s,
            &Chapter::ch_output_file, &Chapter::ch_input_txt},
        {bookPage().deleteTextButton(), u"All text files releated to this book has been deleted."_s,
            &Chapter::ch_input_txt, &Chapter::ch_output_file},
    };
    for (const Case& test : cases) {
        prompt.records.clear();
        test.button->click();
        EXPECT_EQ(prompt.texts(), QStringList {test.message});
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(QFileInfo::exists(chapter(i).*test.deleted));
    }
    EXPECT_EQ(document->library().books.at(0).chapters.size(), 2u);
}

TEST_F(BookPageTest, BatchCreateAudioRendersEveryChapterAndTheStatisticsShowIt)
{
    makeBook({u"First tale."_s, u"Second tale."_s, u"Third tale."_s});
    bookPage().batchRunner().setPause(50);
    BatchLog log;
    runBatch(bookPage().batchCreateButton(), log);
    EXPECT_EQ(log.jobTexts,
        (QStringList {u"Executing Job 1 of 3 Jobs"_s, u"Executing Job 2 of 3 Jobs"_s, u"Executing Job 3 of 3 Jobs"_s}));
    EXPECT_EQ(log.overall, (std::vector<int> {33, 66, 100}));
    // The dialogs were up in the test's own loop: no job waited in a loop nested inside it.
    EXPECT_EQ(log.loopLevels, std::set<int> {1});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(QFileInfo(chapter(i).ch_output_file).size() > 44) << i;
        EXPECT_FALSE(chapter(i).ch_stat_sz_wav.isEmpty()) << i;
    }
    // The last chapter stays shown, in batch mode; the record's fields are untouched.
    EXPECT_EQ(document->currentChapterIndex(), 2);
    EXPECT_TRUE(chapterPage().isBatchMode());
    EXPECT_EQ(chapter(2).ch_voice_speed, u"5"_s);
    EXPECT_TRUE(chapterPage().playButton()->isEnabled()); // its audio is there
    EXPECT_TRUE(document->canPlay()); // and so is the main window's Play

    // Everything is up to date now: Create Changed Audio runs no job and says so.
    StatusTips status(window.get());
    sheet().tabs()->setCurrentWidget(&bookPage());
    BatchLog again;
    runBatch(bookPage().createChangedButton(), again);
    EXPECT_FALSE(bookPage().batchRunner().isRunning());
    EXPECT_TRUE(again.jobTexts.isEmpty());
    EXPECT_EQ(status.tips, QStringList {u"All chapters' audio is up to date."_s});

    sheet().tabs()->setCurrentWidget(&bookPage());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bookPage().statisticsList()->topLevelItem(i)->text(2), chapter(i).ch_stat_sz_wav);
}

TEST_F(BookPageTest, CancelInTheSecondOfThreeJobsEndsTheBatch)
{
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += u"The river ran past the old mill while the bells rang twice. "_s;
    makeBook({u"First tale."_s, longText, u"Third tale."_s});
    bookPage().batchRunner().setPause(50);
    BatchLog log;
    runBatch(bookPage().batchCreateButton(), log, 2);
    engine().waitForJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.jobTexts.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(chapter(0).ch_output_file));
    EXPECT_FALSE(QFileInfo::exists(chapter(1).ch_output_file));
    EXPECT_FALSE(QFileInfo::exists(chapter(2).ch_output_file));
    EXPECT_TRUE(prompt.texts().contains(u"Aborted the process"_s));
    // The second chapter stays shown, and current.
    EXPECT_EQ(chapterPage().titleEdit()->text(), u"Tale_1"_s);
    EXPECT_EQ(document->currentChapterIndex(), 1);
    EXPECT_TRUE(bookPage().batchRunner().wasCancelled());
    EXPECT_FALSE(chapterPage().playButton()->isEnabled()); // it has no audio
    EXPECT_FALSE(document->canPlay());

    // Create Changed Audio finds work to do: no word of everything being up to date.
    StatusTips status(window.get());
    sheet().tabs()->setCurrentWidget(&bookPage());
    BatchLog again;
    runBatch(bookPage().createChangedButton(), again);
    EXPECT_EQ(again.jobTexts.size(), 2);
    EXPECT_TRUE(status.tips.isEmpty()) << status.tips.join(u'\n').toStdString();
}

TEST_F(BookPageTest, ClosingTheWindowDuringABatchCancelsItsJobCleanly)
{
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += u"The river ran past the old mill while the bells rang twice. "_s;
    makeBook({longText, u"Second tale."_s});
    bookPage().batchRunner().setPause(50);
    bookPage().batchCreateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto* dialog = qobject_cast<JobProgressDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && dialog->jobBar()->value() >= 10;
        },
        60000));
    const QPointer<BatchRunner> batch = &bookPage().batchRunner();
    window.reset();
    engine().waitForJobs();
    // The batch went with the window, so no chapter can follow; what the job
    // had posted reaches none of the pages that went.
    EXPECT_TRUE(batch.isNull());
    runPostedEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(engine().hasRunningJob());
    EXPECT_EQ(document->activeChapterPage(), nullptr);
    // The job stopped and kept no file, temporary or not.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(QFileInfo::exists(chapter(i).ch_output_file)) << i;
    EXPECT_TRUE(QDir(bookFolder()).entryList({u"KEL*"_s}).isEmpty());
}

TEST_F(BookPageTest, ClosingTheWindowInTheBatchsPauseEndsIt)
{
    makeBook({u"One."_s, u"Two."_s});
    bookPage().batchRunner().setPause(100);
    bookPage().readAllButton()->click();
    ASSERT_TRUE(bookPage().batchRunner().isRunning());
    const QPointer<BatchRunner> batch = &bookPage().batchRunner();
    window.reset();
    // The batch went with the window and its pause with it: no chapter follows.
    EXPECT_TRUE(batch.isNull());
    engine().waitForJobs();
    runPostedEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(engine().hasRunningJob());
}

TEST_F(BookPageTest, ReadAllChaptersReadsEachChapterOnce)
{
    makeBook({u"One."_s, u"Two."_s});
    const Chapter before = chapter(0);
    bookPage().batchRunner().setPause(50);
    BatchLog log;
    runBatch(bookPage().readAllButton(), log);
    EXPECT_EQ(log.jobTexts, (QStringList {u"Executing Job 1 of 2 Jobs"_s, u"Executing Job 2 of 2 Jobs"_s}));
    // Reading aloud makes no file and leaves the chapter as it was: nothing to play.
    EXPECT_FALSE(QFileInfo::exists(chapter(0).ch_output_file));
    EXPECT_EQ(chapter(0), before);
    EXPECT_FALSE(chapterPage().playButton()->isEnabled());
    EXPECT_TRUE(chapterPage().speakButton()->isEnabled());
}

TEST_F(BookPageTest, BatchButtonsOnABookWithoutChaptersDoNothing)
{
    makeBook({});
    bookPage().batchCreateButton()->click();
    bookPage().readAllButton()->click();
    EXPECT_EQ(sheet().pageCount(), 1);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

} // namespace
