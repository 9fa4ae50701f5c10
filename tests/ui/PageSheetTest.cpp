/*
 * Tests PageSheet, the tabbed sheet that shows the Book page and, while a chapter is current, a
 * Chapter page. Every test starts from a ViewFixture library of "Alpha" (3 chapters) and "Beta"
 * (2), then drives the sheet through Document::setCurrent, saveAndNotify and the sheet's batch
 * calls. The tests expect one Chapter page object to be reused: leaving a chapter takes it off the
 * tabs but keeps it, and showing any chapter reloads it. flushDeletes runs deferred deletions, so
 * QPointer checks show whether a page really survived.
 */
#include "gui/library/PageSheet.h"

#include "ViewTestSupport.h"
#include "gui/library/BookPage.h"
#include "gui/library/ChapterPage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Collects tab captions in tab order, so a test can compare which pages are shown.
QStringList tabTexts(const PageSheet& sheet)
{
    QStringList texts;
    for (int i = 0; i < sheet.tabs()->count(); ++i)
        texts.append(sheet.tabs()->tabText(i));
    return texts;
}

class PageSheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The library is written before start(), so the view loads it as at start-up.
        fixture.writeLibrary({makeBook(u"Alpha"_s, 3), makeBook(u"Beta"_s, 2)});
        fixture.start();
    }

    PageSheet& sheet() { return fixture.sheet(); }
    Document& document() { return *fixture.document; }

    ViewFixture fixture;
};

// Before anything is made current the book index is -1, only the Book tab exists, and its controls
// are disabled.
TEST_F(PageSheetTest, StartsWithTheBookPageAloneAndGreyed)
{
    EXPECT_EQ(tabTexts(sheet()), QStringList {u"Audio Book"_s});
    EXPECT_EQ(sheet().activePage(), sheet().pageBook());
    EXPECT_FALSE(sheet().pageBook()->areBookControlsEnabled());
    EXPECT_EQ(sheet().pageChapter(), nullptr);
    EXPECT_EQ(document().currentBookIndex(), -1);
    EXPECT_NE(sheet().sizeGrip(), nullptr);
}

TEST_F(PageSheetTest, FocusMovedToTheViewLandsOnTheTabsAndEveryControlIsNamed)
{
    // A current chapter makes both pages exist; the loop below dereferences pageChapter().
    document().setCurrent(0, 0);
    fixture.window->activateWindow();
    // focusWidget() is only set for an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    fixture.right->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(sheet().tabs()->isAncestorOf(focus) || focus == sheet().tabs());

    int named = 0;
    for (QWidget* page : {static_cast<QWidget*>(sheet().pageBook()), static_cast<QWidget*>(sheet().pageChapter())}) {
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            // Viewports and scroll bars inside scroll areas are skipped; only controls a user tabs
            // to must carry an accessible name.
            const bool scrollAreaPart = control->parentWidget()->inherits("QAbstractScrollArea");
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(page) || scrollAreaPart)
                continue;
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
            ++named;
        }
        // A label names its control for a screen reader, which reads padding too.
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            const QString text = label->text();
            // Label text must have no leading, trailing or doubled spaces, unless it spans several
            // lines.
            EXPECT_TRUE(text == text.simplified() || text.contains(u'\n')) << text.toStdString();
        }
    }
    // Requiring at least 10 named controls stops the test from passing when the loop finds no
    // controls at all.
    EXPECT_GE(named, 10);
}

TEST_F(PageSheetTest, ChapterThenBookThenAnotherChapter)
{
    document().setCurrent(0, 1);
    EXPECT_EQ(tabTexts(sheet()), (QStringList {u"Audio Book"_s, u"Chapter"_s}));
    ASSERT_NE(sheet().pageChapter(), nullptr);
    EXPECT_EQ(sheet().activePage(), sheet().pageChapter());
    EXPECT_EQ(sheet().pageChapter()->titleEdit()->text(), u"Alpha_Chapter_1"_s);
    EXPECT_EQ(document().activeChapterPage(), sheet().pageChapter());
    // A chapter shows both tabs.
    EXPECT_TRUE(sheet().bothPagesShown());
    // The Book page shows the chapter's book with one statistics row per chapter.
    EXPECT_EQ(sheet().pageBook()->bookNameEdit()->text(), u"Alpha"_s);
    EXPECT_EQ(sheet().pageBook()->statisticsList()->topLevelItemCount(), 3);
    // Checks the third statistics row's second column.
    EXPECT_EQ(sheet().pageBook()->statisticsList()->topLevelItem(2)->text(1), u"300"_s);

    // A QPointer turns null if the page is deleted, which the flush below would reveal.
    const QPointer<ChapterPage> chapterPage = sheet().pageChapter();
    // Chapter -1 selects the book alone.
    document().setCurrent(1, -1);
    EXPECT_EQ(tabTexts(sheet()), QStringList {u"Audio Book"_s});
    EXPECT_EQ(sheet().pageChapter(), nullptr);
    EXPECT_EQ(document().activeChapterPage(), nullptr);
    EXPECT_EQ(sheet().pageBook()->bookNameEdit()->text(), u"Beta"_s);
    flushDeletes();
    ASSERT_FALSE(chapterPage.isNull()); // kept for the next chapter
    // The page survives the flush but is no longer among the tabs.
    EXPECT_EQ(sheet().tabs()->indexOf(chapterPage), -1);

    document().setCurrent(1, 0);
    EXPECT_EQ(sheet().activePage(), sheet().pageChapter());
    EXPECT_EQ(sheet().pageChapter()->titleEdit()->text(), u"Beta_Chapter_0"_s);
    EXPECT_EQ(document().currentBookIndex(), 1);
    EXPECT_EQ(document().currentChapterIndex(), 0);
}

TEST_F(PageSheetTest, EachChapterIsLoadedIntoTheOnePageAfresh)
{
    document().setCurrent(0, 2);
    const QPointer<ChapterPage> first = sheet().pageChapter();
    first->editor()->setPlainText(u"left on the old page"_s);
    // Batch mode is set so the reload can be shown to clear it.
    sheet().pageChapter()->setBatchMode(true);
    // The chapter saved is shown anew.
    document().saveAndNotify();
    flushDeletes();
    const QPointer<ChapterPage> second = sheet().pageChapter();
    ASSERT_FALSE(second.isNull());
    // Same object: the page is reused, not rebuilt, and the sheet still has two pages.
    EXPECT_EQ(first, second);
    EXPECT_EQ(sheet().pageCount(), 2);
    EXPECT_TRUE(second->isLoaded());
    EXPECT_FALSE(second->isBatchMode());
    EXPECT_EQ(second->titleEdit()->text(), u"Alpha_Chapter_2"_s);
    // The reload replaces the edited text with the chapter's own.
    EXPECT_NE(second->editor()->toPlainText(), u"left on the old page"_s);

    // A chapter without a text file shows the page's greeting, not the text before.
    first->editor()->setPlainText(u"typed on chapter 2"_s);
    document().setCurrent(0, 1);
    EXPECT_EQ(sheet().pageChapter(), first.data());
    // Without a text file the editor falls back to the page's default text, not to what was typed.
    EXPECT_EQ(first->editor()->toPlainText(), ChapterPage::defaultText());
}

// A save shows the saved records anew, the Book page once, whether the book
// or one of its chapters is current.
TEST_F(PageSheetTest, ASaveLoadsTheBookPageOnce)
{
    // Book alone and chapters of both books, so the single load is checked in each case.
    for (const auto& [book, chapter] : {std::pair {0, -1}, {0, 1}, {1, 0}}) {
        document().setCurrent(book, chapter);
        // The author is changed in the record, so the reload becomes visible in the edit.
        document().currentBook()->bk_author = u"Saved %1 %2"_s.arg(book).arg(chapter);
        // The spy is made after setCurrent, so only loads caused by the save are counted.
        QSignalSpy loads(sheet().pageBook(), &BookPage::loaded);
        document().saveAndNotify();
        EXPECT_EQ(loads.count(), 1) << "book " << book << " chapter " << chapter;
        EXPECT_EQ(sheet().pageBook()->authorEdit()->text(), u"Saved %1 %2"_s.arg(book).arg(chapter));
    }
}

TEST_F(PageSheetTest, WhatIsCurrentTurnsIntoPages)
{
    struct Case
    {
        int book;
        int chapter;
        int pages;
        bool bookControls;
    };
    // Out-of-range indexes: {1, 7} falls back to book 1 alone with controls enabled; {5, 0} and
    // {-1, -1} give one page with controls disabled.
    const Case cases[] = {
        {0, 1, 2, true}, {0, -1, 1, true}, {1, 1, 2, true}, {1, 7, 1, true}, // no such chapter: its book
        {-1, -1, 1, false}, {0, 0, 2, true}, {5, 0, 1, false}, // no such book: nothing
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(testing::Message() << step.book << ' ' << step.chapter);
        document().setCurrent(step.book, step.chapter);
        EXPECT_EQ(sheet().pageCount(), step.pages);
        EXPECT_EQ(sheet().pageBook()->areBookControlsEnabled(), step.bookControls);
        if (step.pages == 2) {
            EXPECT_EQ(sheet().activePage(), sheet().pageChapter());
            EXPECT_EQ(sheet().pageChapter()->titleEdit()->text(), document().currentChapter()->ch_title);
        }
    }
}

TEST_F(PageSheetTest, BatchStepShowsTheChapterInBatchMode)
{
    document().setCurrent(0, -1);
    // Shows chapter 2 in batch mode, makes it current, and leaves its job running.
    sheet().createAudioForChapter(2);
    ASSERT_NE(sheet().pageChapter(), nullptr);
    EXPECT_TRUE(sheet().pageChapter()->isBatchMode());
    EXPECT_TRUE(sheet().pageChapter()->isLoaded());
    EXPECT_EQ(sheet().pageChapter()->titleEdit()->text(), u"Alpha_Chapter_2"_s);
    EXPECT_EQ(document().currentChapterIndex(), 2);
    // The step returned with its job running behind the dialog.
    sheet().pageChapter()->cancelJob();
    EXPECT_FALSE(sheet().pageChapter()->isJobRunning());

    // Reading aloud returns true once a job is running, and the page stays in batch mode.
    EXPECT_TRUE(sheet().readChapterAloud(0));
    EXPECT_TRUE(sheet().pageChapter()->isJobRunning());
    EXPECT_TRUE(sheet().pageChapter()->isBatchMode());
    EXPECT_EQ(sheet().pageChapter()->titleEdit()->text(), u"Alpha_Chapter_0"_s);
    sheet().pageChapter()->cancelJob();

    // A chapter the book does not have: no job starts, the book is shown alone.
    EXPECT_FALSE(sheet().readChapterAloud(9));
    EXPECT_EQ(sheet().pageChapter(), nullptr);
    EXPECT_EQ(document().currentBookIndex(), 0);
    EXPECT_EQ(document().currentChapterIndex(), -1);
}

TEST_F(PageSheetTest, SaveDataAfterTheChapterPageLeftDoesNotReachIt)
{
    document().setCurrent(0, 0);
    // Visiting a chapter and returning to the book takes the Chapter page away; the flush then
    // runs its deferred deletion.
    document().setCurrent(0, -1);
    flushDeletes();
    // The document holds no link to the page that went away.
    EXPECT_EQ(document().activeChapterPage(), nullptr);
    sheet().pageBook()->authorEdit()->setText(u"Someone Else"_s);
    // Copies the Book page's fields into the book record; onSaveData must then save without
    // reaching the page that left.
    sheet().pageBook()->storeToBook();
    document().onSaveData();
    EXPECT_EQ(document().library().books.at(0).bk_author, u"Someone Else"_s);
}

TEST_F(PageSheetTest, SheetEndsTwentyPixelsShortOfTheViewEdges)
{
    for (const QSize size : {QSize(640, 480), QSize(333, 211), QSize(900, 700)}) {
        fixture.right->resize(size);
        // Processing events delivers the resize before the geometry is read.
        QCoreApplication::processEvents();
        // The sheet sits at the origin, 20 pixels smaller each way; 333x211 gives 313x191.
        EXPECT_EQ(sheet().geometry(), QRect(0, 0, size.width() - 20, size.height() - 20));
    }
    // Both pages follow the size and the Chapter page stays in front.
    document().setCurrent(0, 0);
    fixture.right->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet().activePage(), sheet().pageChapter());
    // After a resize both pages share one size, and the Chapter page stays active.
    EXPECT_EQ(sheet().pageBook()->size(), sheet().pageChapter()->size());
}

} // namespace
