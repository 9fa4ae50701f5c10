/*
 * Tests LibraryTree, the tree of books and chapters, against the Document and the right-hand
 * PageView through a ViewFixture. Each test writes a data file (or none, an empty one, or a folder
 * in its place) and starts the fixture. It then picks items by keyboard, mouse or setCurrentIndex
 * and checks three things together: the tree's current item and expansion, the document's current
 * book and chapter indices (-1 for none), and the pages the sheet shows. Changes made through the
 * document must reach only their own items, with no model reset and no reread of the file. The
 * context menu must hold the main window's own actions.
 */
#include "gui/library/LibraryTree.h"

#include "ViewTestSupport.h"
#include "gui/library/BookPage.h"
#include "gui/library/ChapterPage.h"
#include "support/PostedEvents.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the column 0 texts of the item's children. An invalid index gives an empty list, because
// the loop guard checks validity first.
QStringList childTexts(const QModelIndex& item)
{
    QStringList texts;
    for (int i = 0; item.isValid() && i < item.model()->rowCount(item); ++i)
        texts.append(item.model()->index(i, 0, item).data().toString());
    return texts;
}

QByteArray dataFileBytes(const Document& document)
{
    QFile file(document.dataFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A right button press and release on `item`, straight to the tree's viewport
// (no context menu pops up).
void rightClick(LibraryTree& tree, const QModelIndex& item)
{
    // The middle of the item's rectangle, in viewport coordinates, which is where the events are
    // delivered.
    const QPoint at = tree.visualRect(item).center();
    const QPointF global = tree.viewport()->mapToGlobal(QPointF(at));
    // The press has the right button in its button state, and the release has none, as a real
    // click would.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &release);
}

void leftClick(LibraryTree& tree, const QModelIndex& item)
{
    // QTest::mouseClick sends a press and a release at the item's centre.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(item).center());
}

LibraryModel::Kind kindOf(const QModelIndex& item)
{
    return LibraryModel::kindOf(item);
}

// The item of the context menu that is the fixture's action of `command`, or nullptr.
QAction* menuAction(const ViewFixture& fixture, const QMenu& menu, Command command)
{
    // Membership is tested by pointer. The menu holds the fixture's own QAction objects, not
    // copies of them.
    QAction* action = fixture.actions->action(command);
    return menu.actions().contains(action) ? action : nullptr;
}

TEST(LibraryTree, FirstStartWithoutDataFileMakesBookOneWithItsChapter)
{
    ViewFixture fixture;
    ASSERT_FALSE(QFile::exists(fixture.document->dataFilePath()));
    fixture.start();

    // The new book and chapter are posted: they run once the start-up has finished.
    EXPECT_TRUE(childTexts(fixture.root()).isEmpty());
    // waitFor polls until the posted New Book and New Chapter have made chapter 0 of book 0.
    ASSERT_TRUE(waitFor([&] { return fixture.chapterItem(0, 0).isValid(); }));

    ASSERT_EQ(fixture.tree->model()->rowCount(), 1);
    // The root's label and the default names "Book_1" and "Book_1_Chapter_0" come from the first
    // start.
    EXPECT_EQ(fixture.root().data().toString(), u"Audio Library"_s);
    EXPECT_EQ(childTexts(fixture.root()), QStringList {u"Book_1"_s});
    EXPECT_EQ(childTexts(fixture.bookItem(0)), QStringList {u"Book_1_Chapter_0"_s});
    // The new chapter is current, and its book is open.
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.chapterItem(0, 0));
    EXPECT_TRUE(fixture.tree->isExpanded(fixture.bookItem(0)));
    EXPECT_EQ(kindOf(fixture.root()), LibraryModel::Kind::Root);

    // Saved, and the chapter shown on the right.
    const QByteArray saved = dataFileBytes(*fixture.document);
    EXPECT_TRUE(saved.contains("<bk_title>Book_1</bk_title>"));
    EXPECT_TRUE(saved.contains("<ch_title>Book_1_Chapter_0</ch_title>"));
    // Two pages when a chapter is current: the Book page and the Chapter page. With only a book
    // current there is one.
    EXPECT_EQ(fixture.sheet().pageCount(), 2);
    ASSERT_NE(fixture.sheet().pageChapter(), nullptr);
    EXPECT_EQ(fixture.sheet().pageChapter()->titleEdit()->text(), u"Book_1_Chapter_0"_s);
    // A first start shows no message.
    EXPECT_TRUE(fixture.prompt.records.isEmpty());
}

TEST(LibraryTree, EmptyDataFileShowsOnlyTheRootAndCreatesNothing)
{
    ViewFixture fixture;
    fixture.writeEmptyDataFile();
    fixture.start();
    // What the tree posts when it starts (New Book, New Chapter) has happened by now.
    runPostedEvents();

    ASSERT_EQ(fixture.tree->model()->rowCount(), 1);
    EXPECT_EQ(fixture.root().data().toString(), u"Audio Library"_s);
    EXPECT_EQ(fixture.tree->model()->rowCount(fixture.root()), 0);
    EXPECT_TRUE(fixture.document->library().books.empty());
    // The empty data file stays empty: nothing was created and nothing saved.
    EXPECT_TRUE(dataFileBytes(*fixture.document).isEmpty());
}

TEST(LibraryTree, ItemsFollowTheFileAndSameTitlesStayApart)
{
    ViewFixture fixture;
    // Two books share the title "Twin". Their items stay apart by row, with two chapters and one
    // chapter respectively.
    fixture.writeLibrary({makeBook(u"Twin"_s, 2), makeBook(u"Twin"_s, 1), makeBook(u"Third"_s, 0)});
    fixture.start();

    EXPECT_EQ(childTexts(fixture.root()), (QStringList {u"Twin"_s, u"Twin"_s, u"Third"_s}));
    EXPECT_EQ(childTexts(fixture.bookItem(0)), (QStringList {u"Twin_Chapter_0"_s, u"Twin_Chapter_1"_s}));
    for (int book = 0; book < 3; ++book)
        EXPECT_EQ(kindOf(fixture.bookItem(book)), LibraryModel::Kind::Book);
    EXPECT_EQ(kindOf(fixture.chapterItem(0, 1)), LibraryModel::Kind::Chapter);
    // Nothing current: every book can be seen, no chapter list is open.
    EXPECT_TRUE(fixture.tree->isExpanded(fixture.root()));
    // Book items start closed when nothing is current.
    EXPECT_FALSE(fixture.tree->isExpanded(fixture.bookItem(0)));

    // Picking the second "Twin" makes book 1 current, not book 0.
    fixture.tree->setCurrentIndex(fixture.bookItem(1));
    // The document's current book follows the row, not the title.
    EXPECT_EQ(fixture.document->currentBookIndex(), 1);
    EXPECT_EQ(fixture.sheet().pageBook()->authorEdit()->text(), u"Reader"_s);
}

TEST(LibraryTree, KeyboardPicksLoadThePagesAndTheRootMeansNothing)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 2), makeBook(u"Beta"_s, 1)});
    fixture.start();
    fixture.tree->setFocus();

    // The first Down lands on the root, which selects no book.
    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto the root: nothing current
    EXPECT_EQ(fixture.document->currentBookIndex(), -1);
    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto "Alpha"
    ASSERT_EQ(fixture.tree->currentIndex(), fixture.bookItem(0));
    EXPECT_EQ(fixture.document->currentBookIndex(), 0);
    EXPECT_EQ(fixture.document->currentChapterIndex(), -1);
    EXPECT_EQ(fixture.sheet().pageCount(), 1);
    EXPECT_TRUE(fixture.sheet().pageBook()->areBookControlsEnabled());
    EXPECT_EQ(fixture.sheet().pageBook()->bookNameEdit()->text(), u"Alpha"_s);

    // Right opens the book item, so the next Down reaches its first chapter.
    QTest::keyClick(fixture.tree, Qt::Key_Right); // open the book
    QTest::keyClick(fixture.tree, Qt::Key_Down); // onto its first chapter
    ASSERT_EQ(fixture.tree->currentIndex(), fixture.chapterItem(0, 0));
    EXPECT_EQ(fixture.document->currentBookIndex(), 0);
    EXPECT_EQ(fixture.document->currentChapterIndex(), 0);
    EXPECT_EQ(fixture.sheet().pageCount(), 2);
    // The Chapter page becomes the active page.
    EXPECT_EQ(fixture.sheet().activePage(), fixture.sheet().pageChapter());

    // Back on the root: nothing selected, the Book page greyed, the cursor stays on the root.
    fixture.tree->setCurrentIndex(fixture.root());
    EXPECT_EQ(fixture.document->currentBookIndex(), -1);
    EXPECT_EQ(fixture.document->currentChapterIndex(), -1);
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.root());
    EXPECT_EQ(fixture.sheet().pageCount(), 1);
    // The Book page stays but its controls are disabled while no book is current.
    EXPECT_FALSE(fixture.sheet().pageBook()->areBookControlsEnabled());
}

TEST(LibraryTree, FirstClickOnAnItemStillLoadsIt)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 1)});
    fixture.start();

    // A single click on an item not yet current loads its book at once.
    leftClick(*fixture.tree, fixture.bookItem(0));
    EXPECT_EQ(fixture.document->currentBookIndex(), 0);
    EXPECT_EQ(fixture.sheet().pageBook()->bookNameEdit()->text(), u"Alpha"_s);
}

TEST(LibraryTree, ClickOnTheSelectedItemShowsItAgainFreshFromTheLibrary)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 2)});
    fixture.start();
    fixture.tree->expand(fixture.bookItem(0));
    leftClick(*fixture.tree, fixture.chapterItem(0, 1));
    const QPointer<ChapterPage> firstPage = fixture.sheet().pageChapter();
    ASSERT_FALSE(firstPage.isNull());
    EXPECT_EQ(firstPage->titleEdit()->text(), u"Alpha_Chapter_1"_s);

    // The title is changed in the document only, behind the open page's back.
    fixture.document->currentChapter()->ch_title = u"Changed Meanwhile"_s;
    leftClick(*fixture.tree, fixture.chapterItem(0, 1));
    // Deferred deletions are run first. Had the page been replaced and deleted, firstPage would be
    // null and the next check would fail.
    flushDeletes();

    EXPECT_EQ(fixture.document->currentChapterIndex(), 1);
    ASSERT_NE(fixture.sheet().pageChapter(), nullptr);
    EXPECT_EQ(fixture.sheet().pageChapter(), firstPage.data()); // loaded again, not made anew
    // The same page now shows the title changed in the document.
    EXPECT_EQ(fixture.sheet().pageChapter()->titleEdit()->text(), u"Changed Meanwhile"_s);
}

TEST(LibraryTree, SaveReselectsTheSameChapterOrBook)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 3), makeBook(u"Beta"_s, 3), makeBook(u"Gamma"_s, 1)});
    fixture.start();
    fixture.tree->expand(fixture.bookItem(1));
    // Book 1 is opened so its chapter 2 has an item to pick.
    fixture.tree->setCurrentIndex(fixture.chapterItem(1, 2));

    // Saving reloads the tree, and the current chapter, its book's expansion and the shown page
    // must come back.
    fixture.document->onSaveData();

    // The same chapter selected and shown.
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.chapterItem(1, 2));
    EXPECT_EQ(fixture.tree->currentIndex().data().toString(), u"Beta_Chapter_2"_s);
    EXPECT_TRUE(fixture.tree->isExpanded(fixture.bookItem(1)));
    // Only the current chapter's book is opened after the save.
    EXPECT_FALSE(fixture.tree->isExpanded(fixture.bookItem(0)));
    EXPECT_EQ(fixture.document->currentBookIndex(), 1);
    EXPECT_EQ(fixture.document->currentChapterIndex(), 2);
    ASSERT_NE(fixture.sheet().pageChapter(), nullptr);
    EXPECT_TRUE(fixture.sheet().pageChapter()->isLoaded());
    EXPECT_EQ(fixture.sheet().pageChapter()->titleEdit()->text(), u"Beta_Chapter_2"_s);

    // With a book selected, the book comes back and every book can be seen.
    fixture.tree->setCurrentIndex(fixture.bookItem(2));
    fixture.document->onSaveData();
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(2));
    // With a book current, the save leaves the root open and one page on show.
    EXPECT_TRUE(fixture.tree->isExpanded(fixture.root()));
    EXPECT_EQ(fixture.sheet().pageCount(), 1);
    EXPECT_EQ(fixture.sheet().pageBook()->bookNameEdit()->text(), u"Gamma"_s);
}

TEST(LibraryTree, ChangesReachTheirItemsOnlyAndTheFileIsNotReadAgain)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 3), makeBook(u"Beta"_s, 2)});
    fixture.start();
    fixture.tree->setCurrentIndex(fixture.chapterItem(0, 1));
    // Persistent indexes follow their rows through inserts and removals. Still equal to the fresh
    // indexes afterwards, they show the items were moved, not rebuilt.
    const QPersistentModelIndex beta = fixture.bookItem(1);
    const QPersistentModelIndex alphaFirst = fixture.chapterItem(0, 0);
    // Any model reset would mean the tree was rebuilt. The count must stay 0.
    QSignalSpy resets(fixture.tree->model(), &QAbstractItemModel::modelReset);
    // From now on the file says something else: the tree must not show it.
    ASSERT_TRUE(QFile::remove(fixture.document->dataFilePath()));
    ASSERT_TRUE(QDir().mkpath(fixture.document->dataFilePath()));

    // Insert New Chapter: one item in its place.
    fixture.document->insertNewChapter();
    EXPECT_EQ(childTexts(fixture.bookItem(0)),
        (QStringList {u"Alpha_Chapter_0"_s, u"Alpha_Chapter_3"_s, u"Alpha_Chapter_1"_s, u"Alpha_Chapter_2"_s}));
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.chapterItem(0, 1));
    EXPECT_EQ(QModelIndex(beta), fixture.bookItem(1));
    EXPECT_EQ(QModelIndex(alphaFirst), fixture.chapterItem(0, 0));

    // A renamed chapter is saved: its label follows.
    fixture.document->currentChapter()->ch_title = u"Renamed"_s;
    // The rename is at index 1, the inserted chapter, which is still current.
    fixture.document->saveAndNotify();
    EXPECT_EQ(fixture.chapterItem(0, 1).data().toString(), u"Renamed"_s);

    // New Book, then Delete Book on the first: Beta keeps its item and becomes book 0.
    fixture.document->onNewBook();
    EXPECT_EQ(childTexts(fixture.root()), (QStringList {u"Alpha"_s, u"Beta"_s, u"Book_3"_s}));
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(2));
    fixture.tree->setCurrentIndex(fixture.bookItem(0));
    fixture.actions->action(Command::DeleteBook)->trigger();
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {false, false}));
    EXPECT_EQ(childTexts(fixture.root()), (QStringList {u"Beta"_s, u"Book_3"_s}));
    // Once Alpha is deleted, Beta's persistent index now points at row 0.
    EXPECT_EQ(QModelIndex(beta), fixture.bookItem(0));
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(0));
    EXPECT_EQ(resets.size(), 0);
    for (const QString& text : fixture.prompt.texts())
        EXPECT_TRUE(text.startsWith(u"File Write Error"_s)) << text.toStdString();
}

TEST(LibraryTree, RightClickLeavesTheSelectionAndItsCommandActsOnTheCurrentBook)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 1), makeBook(u"Beta"_s, 1)});
    fixture.start();
    fixture.tree->setCurrentIndex(fixture.bookItem(0));
    ASSERT_EQ(fixture.document->currentBookIndex(), 0);

    // A right click on Beta moves neither the tree's current item nor the document's current book.
    rightClick(*fixture.tree, fixture.bookItem(1));
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(0));
    EXPECT_EQ(fixture.document->currentBookIndex(), 0);

    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(fixture.tree->createContextMenu(nullptr));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    // Separators are written as "-" so the whole menu compares as one list.
    EXPECT_EQ(texts,
        (QStringList {u"&New Book"_s, u"&Delete Book"_s, u"Create &Table of Contents"_s, u"-"_s, u"New &Chapter"_s,
            u"Inse&rt New Chapter"_s, u"De&lete Chapter"_s, u"-"_s, u"&Save Data"_s, u"-"_s, u"Export To &Html"_s}));

    QAction* deleteBook = menuAction(fixture, *menu, Command::DeleteBook);
    ASSERT_NE(deleteBook, nullptr);
    // Delete Book acts on the current book, Alpha, not on Beta, the book under the right click.
    deleteBook->trigger();
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {}));

    EXPECT_EQ(childTexts(fixture.root()), QStringList {u"Beta"_s});
    EXPECT_TRUE(dataFileBytes(*fixture.document).contains("<bk_title>Beta</bk_title>"));
    EXPECT_FALSE(dataFileBytes(*fixture.document).contains("<bk_title>Alpha</bk_title>"));
}

TEST(LibraryTree, AfterDeleteBookTheBookOnShowTakesTheEditsAndDeleteChapterMatchesTheShow)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 1), makeBook(u"Beta"_s, 2)});
    fixture.start();
    fixture.tree->setCurrentIndex(fixture.bookItem(0));
    fixture.actions->action(Command::DeleteBook)->trigger();
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {false, false}));

    // Beta is selected, shown and current: a new name typed on the Book page is saved.
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(0));
    // The page is kept by reference. The checks below show the same Book page object goes on
    // taking edits after the deletions.
    BookPage& page = *fixture.sheet().pageBook();
    EXPECT_EQ(page.bookNameEdit()->text(), u"Beta"_s);
    ASSERT_NE(fixture.document->currentBook(), nullptr);
    page.bookNameEdit()->setText(u"Gamma"_s);
    // onSaveData takes the name typed on the page into the current book before writing the file.
    fixture.document->onSaveData();
    EXPECT_TRUE(dataFileBytes(*fixture.document).contains("<bk_title>Gamma</bk_title>"));

    // Delete Chapter: the book is shown afterwards and is what is current, and
    // takes the edits typed next.
    fixture.tree->setCurrentIndex(fixture.chapterItem(0, 0));
    // Beta's chapter 0 is deleted. Its book becomes what is shown and current, with no chapter
    // current.
    fixture.actions->action(Command::DeleteChapter)->trigger();
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {false, false}));
    EXPECT_EQ(fixture.tree->currentIndex(), fixture.bookItem(0));
    EXPECT_EQ(fixture.sheet().pageCount(), 1);
    EXPECT_EQ(fixture.document->currentBookIndex(), 0);
    EXPECT_EQ(fixture.document->currentChapterIndex(), -1);
    // The Book page still shows the name saved before.
    EXPECT_EQ(page.bookNameEdit()->text(), u"Gamma"_s);
    page.bookNameEdit()->setText(u"Delta"_s);
    fixture.document->onSaveData();
    EXPECT_TRUE(dataFileBytes(*fixture.document).contains("<bk_title>Delta</bk_title>"));

    // The chapter that moved into the deleted one's place, picked, takes its page's edits.
    fixture.tree->setCurrentIndex(fixture.chapterItem(0, 0));
    ChapterPage* chapterPage = fixture.sheet().pageChapter();
    ASSERT_NE(chapterPage, nullptr);
    // Beta_Chapter_1 has moved up to index 0.
    EXPECT_EQ(chapterPage->titleEdit()->text(), u"Beta_Chapter_1"_s);
    chapterPage->titleEdit()->setText(u"Epilogue"_s);
    fixture.document->onSaveData();
    EXPECT_TRUE(dataFileBytes(*fixture.document).contains("<ch_title>Epilogue</ch_title>"));
    // The chapter's old title is gone from the saved file.
    EXPECT_FALSE(dataFileBytes(*fixture.document).contains("Beta_Chapter_1"));
}

TEST(LibraryTree, MenuKeyOpensTheContextMenuAtTheCurrentItem)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 1), makeBook(u"Beta"_s, 1)});
    fixture.start();
    fixture.tree->setCurrentIndex(fixture.bookItem(1));

    // A Keyboard context-menu request, as the Menu key sends. The menu must open at the current
    // item, not at the event's position.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), fixture.tree->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(fixture.tree, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRect item = fixture.tree->visualRect(fixture.bookItem(1));
    // The menu's top-left corner is the current item's bottom-left corner, mapped from the
    // viewport to global coordinates.
    EXPECT_EQ(menu->pos(), fixture.tree->viewport()->mapToGlobal(item.bottomLeft()));
    EXPECT_NE(menuAction(fixture, *menu, Command::DeleteBook), nullptr);
    // The popup is closed so it does not stay open after the test.
    menu->close();
}

TEST(LibraryTree, ContextMenuOffersTheGivenActionsInOrder)
{
    ViewFixture fixture;
    fixture.writeLibrary({makeBook(u"Alpha"_s, 1)});
    fixture.start();

    // Exactly the main window's actions: what they run and when they are on is theirs.
    std::unique_ptr<QMenu> menu(fixture.tree->createContextMenu(nullptr));
    QList<QAction*> items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? nullptr : action);
    EXPECT_EQ(items, fixture.actions->contextMenuActions());
    fixture.actions->action(Command::ExportHtml)->setEnabled(false);
    // Disabling the window's action shows in the menu, since it is the same object.
    EXPECT_FALSE(menuAction(fixture, *menu, Command::ExportHtml)->isEnabled());
    menuAction(fixture, *menu, Command::NewBook)->trigger();
    // Triggering from the menu runs the window's New Book, which adds a second book.
    EXPECT_EQ(fixture.document->library().books.size(), 2u);
}

TEST(LibraryTree, UnreadableDataFileLeavesTheTreeEmptyAndPostsNothing)
{
    ViewFixture fixture;
    // A folder where the data file should be cannot be read as one, whoever runs the test.
    const QString path = fixture.document->dataFilePath();
    ASSERT_TRUE(QDir().mkpath(path));
    fixture.start();
    // What the tree posts when it starts (New Book, New Chapter) has happened by now.
    runPostedEvents();

    EXPECT_EQ(fixture.tree->model()->rowCount(), 0);
    // The whole read error is one message, naming the path twice, and it is the only message.
    EXPECT_EQ(fixture.prompt.texts(),
        QStringList {u"File Read Error:\nCould not access %1\n%1 is a folder, not a file"_s.arg(path)});
    EXPECT_TRUE(fixture.document->library().books.empty());
    // The folder is left in place and no data file is written over it.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
