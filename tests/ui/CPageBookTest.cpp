/*
 * Tests the book page of the sheet, CPageBook, on a book built by PageFixture. The tests cover
 * filling its boxes and the chapter statistics list, passing edits into the document, browsing for
 * a folder, deleting the book's files, and running batch jobs over its chapters. Batch runs open
 * CJobProgressDlg dialogs as modals. WatchBatch installs a CModalWatcher that logs each job's text
 * and the overall bar, and it can press Cancel partway through a chosen job. Messages and file
 * choices go through the fixture's prompt, whose Texts() lists what was shown.
 */
#include "ui/CPageBook.h"

#include "PageTestSupport.h"
#include "speech/CBatchRunner.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Sends a focus-out event straight to the widget, so the page reacts as if the user had tabbed
// away, with no real change of focus.
void LoseFocus(QWidget* edit)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &event);
}

// Adds batch watching to PageFixture; the book and its pages come from the base fixture.
class CPageBookTest : public PageFixture
{
protected:
    // Follows the progress dialogs of a batch: the job texts in order, and the
    // overall bar as each job reached its end.
    struct BatchLog
    {
        // One entry for each distinct job text, in the order the dialogs showed them.
        QStringList jobTexts;
        std::vector<int> overall;
    };

    // The callback runs for each modal widget seen. It captures log by reference, so the returned
    // watcher must be destroyed before log; the tests keep it in an inner block for that reason.
    std::unique_ptr<CModalWatcher> WatchBatch(BatchLog& log, int cancelJob = 0)
    {
        return std::make_unique<CModalWatcher>([&log, cancelJob](QWidget* modal) {
            auto* dialog = qobject_cast<CJobProgressDlg*>(modal);
            if (!dialog)
                return;
            // A new job text opens a new slot set to -1. Later calls for the same job overwrite
            // that slot, so it ends with the last overall value seen. For three jobs this gives
            // 33, 66 and 100.
            if (log.jobTexts.isEmpty() || log.jobTexts.last() != dialog->JobText()) {
                log.jobTexts.append(dialog->JobText());
                log.overall.push_back(-1);
            }
            log.overall.back() = dialog->OverallBar()->value();
            // Cancel is pressed only once the chosen job's own bar has reached 10. The default
            // cancelJob of 0 matches no job number seen in these tests.
            if (dialog->JobNumber() == cancelJob && dialog->JobBar()->value() >= 10)
                dialog->CancelButton()->click();
        });
    }
};

// Loading shows the book's name, author, prefix and folder, and one statistics row per chapter,
// with the fixed headers and widths below.
TEST_F(CPageBookTest, LoadFillsTheBoxesAndOneStatisticsRowPerChapter)
{
    MakeBook({u"One."_s, u"Two."_s, u"Three."_s});
    // Set before the page is shown, so row 1 must pick it up in the WaveSize column.
    Chapter(1).ch_stat_sz_wav = u"1,234"_s;
    Sheet().ShowBook(0);
    EXPECT_TRUE(BookPage().AreBookControlsEnabled());
    EXPECT_TRUE(BookPage().BatchCreateButton()->isEnabled());
    EXPECT_EQ(BookPage().BookNameEdit()->text(), u"Tales"_s);
    EXPECT_EQ(BookPage().AuthorEdit()->text(), u"Reader"_s);
    EXPECT_EQ(BookPage().PrefixEdit()->text(), u"Tale_"_s);
    EXPECT_EQ(BookPage().FolderEdit()->text(), BookFolder());

    QTreeWidget* list = BookPage().StatisticsList();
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
    // A row's title is the prefix followed by the chapter index: "Tale_" and 1 give "Tale_1".
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"Tale_1"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"1,234"_s);
    // Never rendered: the title and nothing else.
    for (int column = 1; column < 8; ++column)
        EXPECT_TRUE(list->topLevelItem(2)->text(column).isEmpty());

    // After a view update with this hint, the book controls and the delete-audio button are
    // switched off.
    view->OnUpdate(nullptr, 1016, 0);
    EXPECT_FALSE(BookPage().AreBookControlsEnabled());
    EXPECT_FALSE(BookPage().DeleteAudioButton()->isEnabled());
}

TEST_F(CPageBookTest, EditsReachTheBookOnFocusLossAndConfirmSaves)
{
    MakeBook({u"One."_s});
    BookPage().AuthorEdit()->setText(u"Someone"_s);
    // Losing focus stores the author in the book at once and makes this page the document's active
    // book page.
    LoseFocus(BookPage().AuthorEdit());
    EXPECT_EQ(document->Library().books.at(0).bk_author, u"Someone"_s);
    EXPECT_EQ(document->ActiveBookPage(), &BookPage());

    // Confirm with an empty name does nothing, not even store the other boxes.
    BookPage().BookNameEdit()->clear();
    BookPage().PrefixEdit()->setText(u"Part_"_s);
    BookPage().Confirm();
    EXPECT_EQ(document->Library().books.at(0).chNamePrefix, u"Tale_"_s);
    // Nothing was saved and no message appeared, so the rejected Confirm had no visible effect.
    EXPECT_FALSE(QFileInfo::exists(document->DataFilePath()));
    EXPECT_TRUE(prompt.Texts().isEmpty());

    BookPage().BookNameEdit()->setText(u"Stories"_s);
    // A current chapter is set so the test can see Confirm clear it to -1.
    document->SetCurrentChapterIndex(0);
    // Return in the name box confirms: the title and prefix are stored, the current chapter is
    // cleared, and the data file is written with the new title.
    QTest::keyClick(BookPage().BookNameEdit(), Qt::Key_Return);
    EXPECT_EQ(document->Library().books.at(0).bk_title, u"Stories"_s);
    EXPECT_EQ(document->Library().books.at(0).chNamePrefix, u"Part_"_s);
    EXPECT_EQ(document->CurrentChapterIndex(), -1);
    EXPECT_TRUE(ReadFileBytes(document->DataFilePath()).contains("Stories"));
}

TEST_F(CPageBookTest, BrowseFillsTheFolderBoxOnly)
{
    MakeBook({u"One."_s});
    const QString chosen = FolderPath(u"chosen"_s);
    prompt.QueuePath(chosen);
    BookPage().BrowseButton()->click();
    EXPECT_EQ(BookPage().FolderEdit()->text(), chosen);
    EXPECT_EQ(prompt.records.value(0).kind, u"folder"_s);
    // Only the box changes; the book's folder keeps its old value until a confirm stores it.
    EXPECT_EQ(document->Library().books.at(0).bk_dir, BookFolder());
    // Cancelled: the box keeps its text.
    BookPage().BrowseButton()->click();
    EXPECT_EQ(BookPage().FolderEdit()->text(), chosen);
}

// Each book-wide delete shows exactly one message and removes the named file of every chapter.
// Audio is deleted twice: the second time no files are left, yet the same message is still shown.
TEST_F(CPageBookTest, DeleteAllFilesDeletesAndReportsEvenWhenNothingWasThere)
{
    MakeBook({u"One."_s, u"Two."_s});
    for (int i = 0; i < 2; ++i)
        WriteFileBytes(Chapter(i).ch_output_file, "RIFF");
    struct Case
    {
        QPushButton* button;
        QString message;
        QString CChapter::*deleted;
        QString CChapter::*kept;
    };
    const Case cases[] = {
        {BookPage().DeleteAudioButton(), u"All audio files releated to this book has been deleted."_s,
            &CChapter::ch_output_file, &CChapter::ch_input_txt},
        {BookPage().DeleteAudioButton(), u"All audio files releated to this book has been deleted."_s,
            &CChapter::ch_output_file, &CChapter::ch_input_txt},
        {BookPage().DeleteTextButton(), u"All text files releated to this book has been deleted."_s,
            &CChapter::ch_input_txt, &CChapter::ch_output_file},
    };
    for (const Case& test : cases) {
        // Cleared so that each click's message is checked on its own.
        prompt.records.clear();
        test.button->click();
        EXPECT_EQ(prompt.Texts(), QStringList {test.message});
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(QFileInfo::exists(Chapter(i).*test.deleted));
    }
    // Only files are removed; both chapter records stay in the book.
    EXPECT_EQ(document->Library().books.at(0).chapters.size(), 2u);
}

TEST_F(CPageBookTest, BatchCreateAudioRendersEveryChapterAndTheStatisticsShowIt)
{
    MakeBook({u"First tale."_s, u"Second tale."_s, u"Third tale."_s});
    BookPage().BatchRunner().SetPause(50);
    BatchLog log;
    {
        const auto watcher = WatchBatch(log);
        BookPage().BatchCreateButton()->click();
    }
    EXPECT_EQ(log.jobTexts,
        (QStringList {u"Executing Job 1 of 3 Jobs"_s, u"Executing Job 2 of 3 Jobs"_s, u"Executing Job 3 of 3 Jobs"_s}));
    // The overall bar ends each job at a third of the run more, rounded down: 33, then 66, then
    // 100.
    EXPECT_EQ(log.overall, (std::vector<int> {33, 66, 100}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(QFileInfo(Chapter(i).ch_output_file).size() > 44) << i;
        EXPECT_FALSE(Chapter(i).ch_stat_sz_wav.isEmpty()) << i;
    }
    // The last chapter stays shown, in batch mode; the record's fields are untouched.
    EXPECT_EQ(document->CurrentChapterIndex(), 2);
    EXPECT_TRUE(ChapterPage().IsBatchMode());
    EXPECT_EQ(Chapter(2).ch_voice_speed, u"5"_s);

    // Returning to the book tab shows the statistics list rebuilt from the chapters' updated
    // figures.
    Sheet().Tabs()->setCurrentWidget(&BookPage());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BookPage().StatisticsList()->topLevelItem(i)->text(2), Chapter(i).ch_stat_sz_wav);
}

TEST_F(CPageBookTest, CancelInTheSecondOfThreeJobsEndsTheBatch)
{
    // The second chapter gets 60 sentences, so its job runs long enough for its bar to reach 10
    // before it ends.
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += u"The river ran past the old mill while the bells rang twice. "_s;
    MakeBook({u"First tale."_s, longText, u"Third tale."_s});
    BookPage().BatchRunner().SetPause(50);
    BatchLog log;
    {
        const auto watcher = WatchBatch(log, 2);
        BookPage().BatchCreateButton()->click();
    }
    // Waits for the engine and flushes pending events, so the cancelled job has settled before
    // files are checked.
    Engine().WaitForJobs();
    QCoreApplication::processEvents();
    // Only two job texts were seen, so the third job never started.
    EXPECT_EQ(log.jobTexts.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(Chapter(0).ch_output_file));
    EXPECT_FALSE(QFileInfo::exists(Chapter(1).ch_output_file));
    EXPECT_FALSE(QFileInfo::exists(Chapter(2).ch_output_file));
    // The cancel is reported with this message among the prompts.
    EXPECT_TRUE(prompt.Texts().contains(u"Aborted the process"_s));
    // The second chapter stays shown; the document already names the third.
    EXPECT_EQ(ChapterPage().TitleEdit()->text(), u"Tale_1"_s);
    EXPECT_EQ(document->CurrentChapterIndex(), 2);
    EXPECT_TRUE(Sheet().IsBatchCancelled());
}

// Reading every chapter aloud runs one job per chapter but writes no audio file and leaves each
// chapter record unchanged.
TEST_F(CPageBookTest, ReadAllChaptersReadsEachChapterOnce)
{
    MakeBook({u"One."_s, u"Two."_s});
    const CChapter before = Chapter(0);
    BookPage().BatchRunner().SetPause(50);
    BatchLog log;
    {
        const auto watcher = WatchBatch(log);
        BookPage().ReadAllButton()->click();
    }
    EXPECT_EQ(log.jobTexts, (QStringList {u"Executing Job 1 of 2 Jobs"_s, u"Executing Job 2 of 2 Jobs"_s}));
    // Reading aloud makes no file and leaves the chapter as it was.
    EXPECT_FALSE(QFileInfo::exists(Chapter(0).ch_output_file));
    EXPECT_EQ(Chapter(0), before);
}

// With no chapters, both batch buttons return at once: no chapter page is added and no message is
// shown.
TEST_F(CPageBookTest, BatchButtonsOnABookWithoutChaptersDoNothing)
{
    MakeBook({});
    BookPage().BatchCreateButton()->click();
    BookPage().ReadAllButton()->click();
    EXPECT_EQ(Sheet().PageCount(), 1);
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

} // namespace
