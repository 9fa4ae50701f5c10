/*
 * Exercises the CLeftView library tree through CViewFixture: building items from the data file,
 * creating a first book when no file exists, and the rule that the first selection change is
 * ignored. It also covers reselecting items after a save, updating single items without reading
 * the file again, and the context menu with its command route. Small helpers read child labels,
 * read the saved file, send mouse presses to the tree's viewport, and find a menu action by the
 * command id stored in its data.
 */
#include "ui/CLeftView.h"

#include "ViewTestSupport.h"
#include "library/CommandIds.h"
#include "ui/CPageBook.h"
#include "ui/CPageChapter.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Collects the column-0 labels of the item's direct children in order; a null item yields an empty
// list because the loop guard checks it first.
QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

QByteArray DataFileBytes(const CVelmoro_KELDoc& document)
{
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // read the same here.
    QFile file(document.DataFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A right button press and release on `item`, straight to the tree's viewport
// (no context menu pops up).
void RightClick(CLeftView& tree, QTreeWidgetItem* item)
{
    // Aims at the centre of the item's rectangle, which is in viewport coordinates; the global
    // point is mapped from the viewport for the same reason.
    const QPoint at = tree.visualItemRect(item).center();
    const QPointF global = tree.viewport()->mapToGlobal(QPointF(at));
    // The press carries the right button as held and the release carries no buttons; sendEvent
    // delivers both at once, before this function returns.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &release);
}

void LeftClick(CLeftView& tree, QTreeWidgetItem* item)
{
    // Presses and releases the left button at the centre of the item, in the viewport where the
    // items are drawn.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
}

QAction* MenuAction(QMenu& menu, int command)
{
    // Returns the first action whose data holds the command id, or nullptr when none does;
    // separators and actions without data never match a real command id.
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

TEST(CLeftView, FirstStartWithoutDataFileMakesBookOneWithItsChapter)
{
    CViewFixture fixture;
    // Starts with no data file at all, unlike the empty-file case below.
    ASSERT_FALSE(QFile::exists(fixture.document->DataFilePath()));
    fixture.Start();

    // The new book and chapter are posted: they run once the start-up has finished.
    EXPECT_EQ(fixture.tree->topLevelItemCount(), 0);
    // Polls until the posted creation has run and the chapter item exists.
    ASSERT_TRUE(WaitFor([&] { return fixture.ChapterItem(0, 0) != nullptr; }));

    ASSERT_EQ(fixture.tree->topLevelItemCount(), 1);
    EXPECT_EQ(fixture.Root()->text(0), u"Audio Library"_s);
    EXPECT_EQ(ChildTexts(fixture.Root()), QStringList {u"Book_1"_s});
    EXPECT_EQ(ChildTexts(fixture.BookItem(0)), QStringList {u"Book_1_Chapter_0"_s});
    EXPECT_EQ(fixture.tree->currentItem(), fixture.ChapterItem(0, 0));
    EXPECT_TRUE(fixture.BookItem(0)->isExpanded());
    // The root carries its own image and -1 as data, so it is never taken for book 0.
    EXPECT_EQ(CLeftView::ImageOf(fixture.Root()), ILibraryTreeSink::kImageRoot);
    EXPECT_EQ(CLeftView::DataOf(fixture.Root()), -1);

    // Saved, and the chapter shown on the right.
    const QByteArray saved = DataFileBytes(*fixture.document);
    EXPECT_TRUE(saved.contains("<bk_title>Book_1</bk_title>"));
    EXPECT_TRUE(saved.contains("<ch_title>Book_1_Chapter_0</ch_title>"));
    // A chapter is current, so the sheet shows both the Book and the Chapter page.
    EXPECT_EQ(fixture.Sheet().PageCount(), 2);
    ASSERT_NE(fixture.Sheet().PageChapter(), nullptr);
    EXPECT_EQ(fixture.Sheet().PageChapter()->TitleEdit()->text(), u"Book_1_Chapter_0"_s);
    EXPECT_TRUE(fixture.prompt.records.isEmpty());
}

TEST(CLeftView, EmptyDataFileShowsOnlyTheRootAndCreatesNothing)
{
    CViewFixture fixture;
    // An existing but empty file counts as an empty library, so no first book is made.
    fixture.WriteEmptyDataFile();
    fixture.Start();
    // Gives posted events time to run, so a book created by a posted event would show up in the
    // checks below.
    QTest::qWait(50);

    ASSERT_EQ(fixture.tree->topLevelItemCount(), 1);
    EXPECT_EQ(fixture.Root()->text(0), u"Audio Library"_s);
    EXPECT_EQ(fixture.Root()->childCount(), 0);
    EXPECT_TRUE(fixture.document->Library().books.empty());
    // Nothing was saved, so the file is still empty.
    EXPECT_TRUE(DataFileBytes(*fixture.document).isEmpty());
}

TEST(CLeftView, ItemsFollowTheFileAndSameTitlesStayApart)
{
    CViewFixture fixture;
    // Two books share the title "Twin"; only their indices tell them apart.
    fixture.WriteLibrary({MakeBook(u"Twin"_s, 2), MakeBook(u"Twin"_s, 1), MakeBook(u"Third"_s, 0)});
    fixture.Start();

    EXPECT_EQ(ChildTexts(fixture.Root()), (QStringList {u"Twin"_s, u"Twin"_s, u"Third"_s}));
    EXPECT_EQ(ChildTexts(fixture.BookItem(0)), (QStringList {u"Twin_Chapter_0"_s, u"Twin_Chapter_1"_s}));
    for (int book = 0; book < 3; ++book) {
        // Each item's data is its index in the library, which is what keeps equal titles apart
        // when one is picked.
        EXPECT_EQ(CLeftView::DataOf(fixture.BookItem(book)), book);
        EXPECT_EQ(CLeftView::ImageOf(fixture.BookItem(book)), ILibraryTreeSink::kImageBook);
    }
    EXPECT_EQ(CLeftView::DataOf(fixture.ChapterItem(0, 1)), 1);
    EXPECT_EQ(CLeftView::ImageOf(fixture.ChapterItem(0, 1)), ILibraryTreeSink::kImageChapter);
    // Nothing current: every book can be seen, no chapter list is open.
    EXPECT_TRUE(fixture.Root()->isExpanded());
    EXPECT_FALSE(fixture.BookItem(0)->isExpanded());

    // Picking the second "Twin" makes book 1 current, not book 0.
    fixture.tree->setCurrentItem(fixture.Root()); // the first notification, ignored
    // With the root notification spent, this change is the one that loads the pages.
    fixture.tree->setCurrentItem(fixture.BookItem(1));
    EXPECT_EQ(fixture.document->CurrentBookIndex(), 1);
    EXPECT_EQ(fixture.Sheet().PageBook()->AuthorEdit()->text(), u"Reader"_s);
}

TEST(CLeftView, FirstSelectionChangeIsIgnoredLaterOnesLoadThePages)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 2), MakeBook(u"Beta"_s, 1)});
    fixture.Start();
    // Gives the tree focus so the key clicks below reach it.
    fixture.tree->setFocus();

    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto the root: ignored
    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto "Alpha"
    ASSERT_EQ(fixture.tree->currentItem(), fixture.BookItem(0));
    EXPECT_EQ(fixture.document->CurrentBookIndex(), 0);
    EXPECT_EQ(fixture.document->CurrentChapterIndex(), -1);
    // With a book current and no chapter, only the Book page is shown.
    EXPECT_EQ(fixture.Sheet().PageCount(), 1);
    EXPECT_TRUE(fixture.Sheet().PageBook()->AreBookControlsEnabled());
    EXPECT_EQ(fixture.Sheet().PageBook()->BookNameEdit()->text(), u"Alpha"_s);

    // The Right key opens the book's item so that Down can step into its chapters.
    QTest::keyClick(fixture.tree, Qt::Key_Right); // open the book
    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto its first chapter
    ASSERT_EQ(fixture.tree->currentItem(), fixture.ChapterItem(0, 0));
    EXPECT_EQ(fixture.tree->SelectedBookIndex(), 0);
    EXPECT_EQ(fixture.tree->SelectedChapterIndex(), 0);
    EXPECT_EQ(fixture.document->CurrentChapterIndex(), 0);
    EXPECT_EQ(fixture.Sheet().PageCount(), 2);
    // Picking a chapter adds the Chapter page and brings it to the front.
    EXPECT_EQ(fixture.Sheet().ActivePage(), fixture.Sheet().PageChapter());

    // Back on the root: nothing selected, the Book page greyed.
    fixture.tree->setCurrentItem(fixture.Root());
    // Selecting the root clears both current indices.
    EXPECT_EQ(fixture.document->CurrentBookIndex(), -1);
    EXPECT_EQ(fixture.tree->SelectedBookIndex(), -1);
    EXPECT_EQ(fixture.Sheet().PageCount(), 1);
    EXPECT_FALSE(fixture.Sheet().PageBook()->AreBookControlsEnabled());
}

TEST(CLeftView, FirstClickOnAnItemStillLoadsIt)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 1)});
    fixture.Start();

    // The press changes the selection (the ignored first notification), the
    // click announces it.
    LeftClick(*fixture.tree, fixture.BookItem(0));
    EXPECT_EQ(fixture.document->CurrentBookIndex(), 0);
    EXPECT_EQ(fixture.Sheet().PageBook()->BookNameEdit()->text(), u"Alpha"_s);
}

TEST(CLeftView, ClickOnTheSelectedItemAnnouncesItAgain)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 2)});
    fixture.Start();
    // Selecting the root first uses up the ignored first notification, so the later selection is
    // acted on.
    fixture.tree->setCurrentItem(fixture.Root());
    fixture.tree->expandItem(fixture.BookItem(0));
    fixture.tree->setCurrentItem(fixture.ChapterItem(0, 1));
    const QPointer<CPageChapter> firstPage = fixture.Sheet().PageChapter();
    ASSERT_FALSE(firstPage.isNull());

    // Clears the chapter index, so only the click on the already-selected item can set it back to
    // 1.
    fixture.document->SetCurrentChapterIndex(-1);
    LeftClick(*fixture.tree, fixture.ChapterItem(0, 1));
    // Runs deferred deletions, so a page replaced during the click would be gone and the QPointer
    // comparison below would catch it.
    FlushDeletes();

    EXPECT_EQ(fixture.document->CurrentChapterIndex(), 1);
    ASSERT_NE(fixture.Sheet().PageChapter(), nullptr);
    EXPECT_EQ(fixture.Sheet().PageChapter(), firstPage.data()); // loaded again, not made anew
    EXPECT_EQ(fixture.Sheet().PageChapter()->TitleEdit()->text(), u"Alpha_Chapter_1"_s);
}

TEST(CLeftView, SaveReselectsTheSameChapterOrBook)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 3), MakeBook(u"Beta"_s, 3), MakeBook(u"Gamma"_s, 1)});
    fixture.Start();
    // Spends the ignored first notification on the root, then opens book 1 so that its chapter
    // item can be selected.
    fixture.tree->setCurrentItem(fixture.Root());
    fixture.tree->expandItem(fixture.BookItem(1));
    fixture.tree->setCurrentItem(fixture.ChapterItem(1, 2));

    // OnCommand returns true once the command has been handled.
    ASSERT_TRUE(fixture.document->OnCommand(CommandId::SaveData));

    // A rebuilt tree: new items, the same chapter selected and shown.
    ASSERT_NE(fixture.tree->currentItem(), nullptr);
    EXPECT_EQ(fixture.tree->currentItem(), fixture.ChapterItem(1, 2));
    EXPECT_EQ(fixture.tree->currentItem()->text(0), u"Beta_Chapter_2"_s);
    EXPECT_TRUE(fixture.BookItem(1)->isExpanded());
    // Only the selected chapter's book is opened again after the rebuild.
    EXPECT_FALSE(fixture.BookItem(0)->isExpanded());
    EXPECT_EQ(fixture.document->CurrentBookIndex(), 1);
    EXPECT_EQ(fixture.document->CurrentChapterIndex(), 2);
    ASSERT_NE(fixture.Sheet().PageChapter(), nullptr);
    EXPECT_TRUE(fixture.Sheet().PageChapter()->IsLoaded());
    EXPECT_EQ(fixture.Sheet().PageChapter()->TitleEdit()->text(), u"Beta_Chapter_2"_s);

    // With a book selected, the book comes back and every book can be seen.
    fixture.tree->setCurrentItem(fixture.BookItem(2));
    ASSERT_TRUE(fixture.document->OnCommand(CommandId::SaveData));
    EXPECT_EQ(fixture.tree->currentItem(), fixture.BookItem(2));
    EXPECT_TRUE(fixture.Root()->isExpanded());
    // A book without a chapter leaves only the Book page.
    EXPECT_EQ(fixture.Sheet().PageCount(), 1);
    EXPECT_EQ(fixture.Sheet().PageBook()->BookNameEdit()->text(), u"Gamma"_s);
}

TEST(CLeftView, ChangesReachTheirItemsOnlyAndTheFileIsNotReadAgain)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 3), MakeBook(u"Beta"_s, 2)});
    fixture.Start();
    fixture.tree->setCurrentItem(fixture.Root());
    fixture.tree->setCurrentItem(fixture.ChapterItem(0, 1));
    // Keeps the item pointers so later checks can show these items were kept, not rebuilt.
    QTreeWidgetItem* beta = fixture.BookItem(1);
    QTreeWidgetItem* alphaFirst = fixture.ChapterItem(0, 0);
    // From now on the file says something else: the tree must not show it.
    ASSERT_TRUE(QFile::remove(fixture.document->DataFilePath()));
    ASSERT_TRUE(QDir().mkpath(fixture.document->DataFilePath()));

    // Insert New Chapter: one item in its place, the ones after it renumbered.
    ASSERT_TRUE(fixture.document->OnCommand(CommandId::InsertNewChapter));
    EXPECT_EQ(ChildTexts(fixture.BookItem(0)),
        (QStringList {u"Alpha_Chapter_0"_s, u"Alpha_Chapter_3"_s, u"Alpha_Chapter_1"_s, u"Alpha_Chapter_2"_s}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CLeftView::DataOf(fixture.ChapterItem(0, i)), i);
    EXPECT_EQ(fixture.tree->currentItem(), fixture.ChapterItem(0, 1));
    EXPECT_EQ(fixture.BookItem(1), beta);
    EXPECT_EQ(fixture.ChapterItem(0, 0), alphaFirst);

    // A renamed chapter is saved: its label follows.
    fixture.document->CurrentChapter()->ch_title = u"Renamed"_s;
    // Even though the write fails, the label of the current chapter's item takes the new title.
    fixture.document->SaveAndNotify();
    EXPECT_EQ(fixture.ChapterItem(0, 1)->text(0), u"Renamed"_s);

    // New Book, then Delete Book on the first: Beta keeps its item and becomes book 0.
    ASSERT_TRUE(fixture.document->OnCommand(CommandId::NewBook));
    // The new book goes last as Book_3 and its item becomes current.
    EXPECT_EQ(ChildTexts(fixture.Root()), (QStringList {u"Alpha"_s, u"Beta"_s, u"Book_3"_s}));
    EXPECT_EQ(fixture.tree->currentItem(), fixture.BookItem(2));
    fixture.tree->setCurrentItem(fixture.BookItem(0));
    // Queues the answer for the delete-files prompt that Delete Book raises.
    fixture.prompt.QueueDeleteFiles(DeleteFilesChoice {false, false});
    ASSERT_TRUE(fixture.document->OnCommand(CommandId::DeleteBook));
    EXPECT_EQ(ChildTexts(fixture.Root()), (QStringList {u"Beta"_s, u"Book_3"_s}));
    EXPECT_EQ(fixture.BookItem(0), beta);
    // Beta's own item now carries index 0, and the item after it carries 1.
    EXPECT_EQ(CLeftView::DataOf(beta), 0);
    EXPECT_EQ(CLeftView::DataOf(fixture.BookItem(1)), 1);
    // Any prompt here can only be a failed write, since the data path is now a folder.
    for (const QString& text : fixture.prompt.Texts())
        EXPECT_TRUE(text.startsWith(u"File Write Error"_s)) << text.toStdString();
}

TEST(CLeftView, RightClickLeavesTheSelectionAndItsCommandActsOnTheCurrentBook)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 1), MakeBook(u"Beta"_s, 1)});
    fixture.Start();
    fixture.tree->setCurrentItem(fixture.Root());
    fixture.tree->setCurrentItem(fixture.BookItem(0));
    ASSERT_EQ(fixture.document->CurrentBookIndex(), 0);

    // A right click on Beta leaves Alpha both selected and current.
    RightClick(*fixture.tree, fixture.BookItem(1));
    EXPECT_EQ(fixture.tree->currentItem(), fixture.BookItem(0));
    EXPECT_EQ(fixture.document->CurrentBookIndex(), 0);

    // The menu belongs to the unique_ptr, since no parent is given.
    std::unique_ptr<QMenu> menu(fixture.tree->CreateContextMenu(nullptr));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(texts,
        (QStringList {u"New Book"_s, u"Delete Book"_s, u"Create Table of Contents"_s, u"-"_s, u"New Chapter"_s,
            u"Insert New Chapter"_s, u"Delete Chapter"_s, u"-"_s, u"Save Data"_s, u"-"_s, u"Export To Html"_s}));

    fixture.prompt.QueueDeleteFiles(DeleteFilesChoice {});
    QAction* deleteBook = MenuAction(*menu, CommandId::DeleteBook);
    ASSERT_NE(deleteBook, nullptr);
    // Acts on the current book, Alpha, not on Beta where the right click was.
    deleteBook->trigger();

    EXPECT_EQ(ChildTexts(fixture.Root()), QStringList {u"Beta"_s});
    EXPECT_TRUE(DataFileBytes(*fixture.document).contains("<bk_title>Beta</bk_title>"));
    EXPECT_FALSE(DataFileBytes(*fixture.document).contains("<bk_title>Alpha</bk_title>"));
}

TEST(CLeftView, MenuKeyOpensTheContextMenuAtTheCurrentItem)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 1), MakeBook(u"Beta"_s, 1)});
    fixture.Start();
    fixture.tree->setCurrentItem(fixture.BookItem(1));

    // A keyboard request at the tree's origin; the menu must appear under the current item, at its
    // bottom-left corner mapped through the viewport.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), fixture.tree->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(fixture.tree, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRect item = fixture.tree->visualItemRect(fixture.BookItem(1));
    EXPECT_EQ(menu->pos(), fixture.tree->viewport()->mapToGlobal(item.bottomLeft()));
    EXPECT_NE(MenuAction(*menu, CommandId::DeleteBook), nullptr);
    // Closes the popup so it does not stay open after this case.
    menu->close();
}

TEST(CLeftView, ContextMenuCommandsTakeTheCommandRoute)
{
    CViewFixture fixture;
    fixture.WriteLibrary({MakeBook(u"Alpha"_s, 1)});
    fixture.Start();
    QList<int> ran;
    // The first function runs a command and records it; the second decides whether a command is
    // enabled, and here it disables only ExportToHtml.
    fixture.tree->SetCommandRoute(
        [&ran](int command) {
            ran.append(command);
            return true;
        },
        [](int command) { return command != CommandId::ExportToHtml; });

    std::unique_ptr<QMenu> menu(fixture.tree->CreateContextMenu(nullptr));
    // Each action's enabled state comes from the second function of the route.
    EXPECT_FALSE(MenuAction(*menu, CommandId::ExportToHtml)->isEnabled());
    EXPECT_TRUE(MenuAction(*menu, CommandId::SaveData)->isEnabled());
    MenuAction(*menu, CommandId::NewChapter)->trigger();
    // Triggering the action reached the route's runner with its command id and nothing else.
    EXPECT_EQ(ran, QList<int> {CommandId::NewChapter});
}

TEST(CLeftView, UnreadableDataFileLeavesTheTreeEmptyAndPostsNothing)
{
    CViewFixture fixture;
    // A folder where the data file should be cannot be read as one, whoever runs the test.
    const QString path = fixture.document->DataFilePath();
    // mkpath leaves a directory at the data file's path.
    ASSERT_TRUE(QDir().mkpath(path));
    fixture.Start();
    QTest::qWait(50);

    EXPECT_EQ(fixture.tree->topLevelItemCount(), 0);
    // Exactly one prompt, naming the path that could not be read.
    EXPECT_EQ(fixture.prompt.Texts(), QStringList {u"File Read Error:\nCould not access %1"_s.arg(path)});
    EXPECT_TRUE(fixture.document->Library().books.empty());
    // The folder is still there: nothing was written over it.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
