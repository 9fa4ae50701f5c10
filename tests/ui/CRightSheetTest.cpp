/*
 * Exercises the right-hand property sheet of the view through a fixture that writes a two-book
 * library, Alpha with three chapters and Beta with two, and starts the window before each test.
 * Tests drive the sheet directly through ShowBook, ShowChapter, CreateAudioForChapter and
 * ReadChapterAloud, or through the view's OnUpdate hints. They then read the tab texts, the active
 * page, the document's current book and chapter indices and the page widgets. The one Chapter page
 * is taken out of the tab widget and put back rather than rebuilt, so several tests hold it in a
 * QPointer and flush deferred deletes before checking that it still exists.
 */
#include "ui/CRightSheet.h"

#include "ViewTestSupport.h"
#include "library/CommandIds.h"
#include "ui/CPageBook.h"
#include "ui/CPageChapter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSizeGrip>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Collects each tab's caption in tab order, so a test can compare the whole tab strip with one
// QStringList; a sheet with no tabs gives an empty list.
QStringList TabTexts(const CRightSheet& sheet)
{
    QStringList texts;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        texts.append(sheet.Tabs()->tabText(i));
    return texts;
}

class CRightSheetTest : public testing::Test
{
protected:
    // The library is written before Start, so the document finds both books on disk when the
    // window comes up.
    void SetUp() override
    {
        fixture.WriteLibrary({MakeBook(u"Alpha"_s, 3), MakeBook(u"Beta"_s, 2)});
        fixture.Start();
    }

    CRightSheet& Sheet() { return fixture.Sheet(); }
    CVelmoro_KELDoc& Document() { return *fixture.document; }

    CViewFixture fixture;
};

// Before anything is selected there is one tab, the Book page, with its book controls greyed, no
// Chapter page, no current book (-1) and a size grip.
TEST_F(CRightSheetTest, StartsWithTheBookPageAloneAndGreyed)
{
    EXPECT_EQ(TabTexts(Sheet()), QStringList {u"Audio Book"_s});
    EXPECT_EQ(Sheet().ActivePage(), Sheet().PageBook());
    EXPECT_FALSE(Sheet().PageBook()->AreBookControlsEnabled());
    EXPECT_EQ(Sheet().PageChapter(), nullptr);
    EXPECT_EQ(Document().CurrentBookIndex(), -1);
    EXPECT_NE(Sheet().SizeGrip(), nullptr);
}

// The window is activated and awaited first, because focus only moves inside an active window; a
// tab-focus move onto the view must then land on the tab widget or a widget inside it.
TEST_F(CRightSheetTest, FocusMovedToTheViewLandsOnTheTabsAndEveryControlIsNamed)
{
    Document().SetCurrentBookIndex(0);
    Sheet().ShowChapter(0);
    fixture.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window.get()));
    fixture.right->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(Sheet().Tabs()->isAncestorOf(focus) || focus == Sheet().Tabs());

    int named = 0;
    for (QWidget* page : {static_cast<QWidget*>(Sheet().PageBook()), static_cast<QWidget*>(Sheet().PageChapter())}) {
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            // Viewports and scroll bars of a scroll area are skipped, as are controls that take no
            // focus and those hidden within their page.
            const bool scrollAreaPart = control->parentWidget()->inherits("QAbstractScrollArea");
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(page) || scrollAreaPart)
                continue;
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
            ++named;
        }
    }
    // Asking for at least ten checked controls keeps the loop from passing when the pages have
    // next to no controls.
    EXPECT_GE(named, 10);
}

// Walks chapter, then book, then a chapter of the other book, checking that the Chapter tab comes
// and goes and that the document's link to the page follows it.
TEST_F(CRightSheetTest, ChapterThenBookThenAnotherChapter)
{
    Document().SetCurrentBookIndex(0);
    Sheet().ShowChapter(1);
    EXPECT_EQ(TabTexts(Sheet()), (QStringList {u"Audio Book"_s, u"Chapter"_s}));
    ASSERT_NE(Sheet().PageChapter(), nullptr);
    EXPECT_EQ(Sheet().ActivePage(), Sheet().PageChapter());
    EXPECT_EQ(Sheet().PageChapter()->TitleEdit()->text(), u"Alpha_Chapter_1"_s);
    EXPECT_EQ(Document().ActiveChapterPage(), Sheet().PageChapter());
    EXPECT_TRUE(Sheet().BothPagesShown());
    // The Book page shows the chapter's book with one statistics row per chapter.
    EXPECT_EQ(Sheet().PageBook()->BookNameEdit()->text(), u"Alpha"_s);
    EXPECT_EQ(Sheet().PageBook()->StatisticsList()->topLevelItemCount(), 3);
    // Row 2 is Alpha's third chapter, and column 1 of that row reads 300.
    EXPECT_EQ(Sheet().PageBook()->StatisticsList()->topLevelItem(2)->text(1), u"300"_s);

    // A QPointer turns null if the page is deleted, which tells a page only taken off the tabs
    // from one that was destroyed.
    const QPointer<CPageChapter> chapterPage = Sheet().PageChapter();
    Sheet().ShowBook(1);
    EXPECT_EQ(TabTexts(Sheet()), QStringList {u"Audio Book"_s});
    EXPECT_EQ(Sheet().PageChapter(), nullptr);
    EXPECT_EQ(Document().ActiveChapterPage(), nullptr);
    EXPECT_EQ(Sheet().PageBook()->BookNameEdit()->text(), u"Beta"_s);
    // Runs pending deleteLater calls, so a deletion of the page would already have happened before
    // the null check.
    FlushDeletes();
    ASSERT_FALSE(chapterPage.isNull()); // kept for the next chapter
    EXPECT_EQ(Sheet().Tabs()->indexOf(chapterPage), -1);

    Sheet().ShowChapter(0);
    EXPECT_EQ(Sheet().ActivePage(), Sheet().PageChapter());
    EXPECT_EQ(Sheet().PageChapter()->TitleEdit()->text(), u"Beta_Chapter_0"_s);
    // ShowChapter(0) uses the current book that ShowBook(1) set, which is why the title is Beta's
    // chapter 0.
    EXPECT_EQ(Document().CurrentBookIndex(), 1);
    EXPECT_EQ(Document().CurrentChapterIndex(), 0);
}

// Showing a chapter again reuses the same page object but reloads it: typed text is dropped and
// batch mode is switched off.
TEST_F(CRightSheetTest, EachChapterIsLoadedIntoTheOnePageAfresh)
{
    Document().SetCurrentBookIndex(0);
    Sheet().ShowChapter(2);
    const QPointer<CPageChapter> first = Sheet().PageChapter();
    first->Editor()->setPlainText(u"left on the old page"_s);
    // Batch mode is set here only to prove that the next ShowChapter clears it.
    Sheet().PageChapter()->SetBatchMode(true);
    Sheet().ShowChapter(2);
    FlushDeletes();
    const QPointer<CPageChapter> second = Sheet().PageChapter();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first, second);
    // Two pages, Book and Chapter, so no second Chapter page was added.
    EXPECT_EQ(Sheet().PageCount(), 2);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_FALSE(second->IsBatchMode());
    EXPECT_EQ(second->TitleEdit()->text(), u"Alpha_Chapter_2"_s);
    EXPECT_NE(second->Editor()->toPlainText(), u"left on the old page"_s);

    // A chapter without a text file shows the page's greeting, not the text before.
    first->Editor()->setPlainText(u"typed on chapter 2"_s);
    Sheet().ShowChapter(1);
    EXPECT_EQ(Sheet().PageChapter(), first.data());
    // The editor is compared with the page's default text and not with what was typed on chapter
    // 2.
    EXPECT_EQ(first->Editor()->toPlainText(), CPageChapter::DefaultText());
}

// Each row gives a hint, the index passed with it to OnUpdate, the expected page count and whether
// the book controls are on. The book index is reset to 0 before every row, so each row starts from
// the same selection.
TEST_F(CRightSheetTest, HintsTurnIntoPageChanges)
{
    struct Case
    {
        int hint;
        qintptr index;
        int pages;
        bool bookControls;
    };
    const Case cases[] = {
        {ID_SEL_CHAPTER, 1, 2, true},
        {ID_SEL_BOOK, 0, 1, true},
        {ID_SEL_CHAPTER_SAVED, 0, 2, true},
        {ID_SEL_BLANK, 0, 1, false},
        {0, 0, 1, false},
    };
    for (const Case& step : cases) {
        Document().SetCurrentBookIndex(0);
        fixture.right->OnUpdate(nullptr, step.hint, step.index);
        // The trace puts the hint of the failing row into every failure message of this pass.
        SCOPED_TRACE(step.hint);
        EXPECT_EQ(Sheet().PageCount(), step.pages);
        EXPECT_EQ(Sheet().PageBook()->AreBookControlsEnabled(), step.bookControls);
    }
    // Nothing selected: no current book, the chapter index left as it was.
    EXPECT_EQ(Document().CurrentBookIndex(), -1);
    // After the last row, hint 0, the current book is -1, as after ID_SEL_BLANK.
    EXPECT_EQ(Document().CurrentChapterIndex(), 0);
}

// Beta has two chapters, so index 7 names none; a Chapter page is still shown, but unloaded and
// with an empty title.
TEST_F(CRightSheetTest, ChapterIndexWithoutAChapterShowsAnUnloadedPage)
{
    Document().SetCurrentBookIndex(1);
    Sheet().ShowChapter(7);
    ASSERT_NE(Sheet().PageChapter(), nullptr);
    EXPECT_EQ(Sheet().PageCount(), 2);
    EXPECT_FALSE(Sheet().PageChapter()->IsLoaded());
    EXPECT_TRUE(Sheet().PageChapter()->TitleEdit()->text().isEmpty());
}

// The batch calls load the chapter in batch mode and also move the document's current chapter to
// it.
TEST_F(CRightSheetTest, BatchStepShowsTheChapterInBatchMode)
{
    Document().SetCurrentBookIndex(0);
    Sheet().CreateAudioForChapter(2);
    ASSERT_NE(Sheet().PageChapter(), nullptr);
    EXPECT_TRUE(Sheet().PageChapter()->IsBatchMode());
    EXPECT_TRUE(Sheet().PageChapter()->IsLoaded());
    EXPECT_EQ(Sheet().PageChapter()->TitleEdit()->text(), u"Alpha_Chapter_2"_s);
    EXPECT_EQ(Document().CurrentChapterIndex(), 2);

    // A second batch step switches the page to chapter 0 and batch mode stays on.
    Sheet().ReadChapterAloud(0);
    EXPECT_TRUE(Sheet().PageChapter()->IsBatchMode());
    EXPECT_EQ(Sheet().PageChapter()->TitleEdit()->text(), u"Alpha_Chapter_0"_s);

    // A chapter the book does not have: the page stays empty.
    Sheet().ReadChapterAloud(9);
    EXPECT_FALSE(Sheet().PageChapter()->IsLoaded());
}

// After the Chapter page leaves, SaveData must still store the book's data and must not touch the
// page that went away.
TEST_F(CRightSheetTest, SaveDataAfterTheChapterPageLeftDoesNotReachIt)
{
    Document().SetCurrentBookIndex(0);
    Sheet().ShowChapter(0);
    Sheet().ShowBook(0);
    FlushDeletes();
    // The document holds no link to the page that went away.
    EXPECT_EQ(Document().ActiveChapterPage(), nullptr);
    Sheet().PageBook()->AuthorEdit()->setText(u"Someone Else"_s);
    // StoreToBook copies the page's fields into the book, so the saved library carries the new
    // author.
    Sheet().PageBook()->StoreToBook();
    EXPECT_TRUE(Document().OnCommand(CommandId::SaveData));
    EXPECT_EQ(Document().Library().books.at(0).bk_author, u"Someone Else"_s);
}

// For every size the sheet sits at the origin, 20 pixels narrower and shorter than the view:
// 333×211 gives a 313×191 rectangle. processEvents lets the resize reach the view before the
// geometry is read.
TEST_F(CRightSheetTest, SheetEndsTwentyPixelsShortOfTheViewEdges)
{
    for (const QSize size : {QSize(640, 480), QSize(333, 211), QSize(900, 700)}) {
        fixture.right->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(Sheet().geometry(), QRect(0, 0, size.width() - 20, size.height() - 20));
    }
    // Both pages follow the size and the Chapter page stays in front.
    Document().SetCurrentBookIndex(0);
    Sheet().ShowChapter(0);
    fixture.right->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(Sheet().ActivePage(), Sheet().PageChapter());
    // Equal sizes show that the hidden Book page was resized along with the Chapter page in front.
    EXPECT_EQ(Sheet().PageBook()->size(), Sheet().PageChapter()->size());
}

} // namespace
