/*
 * Tests for the main window that FrameFixture supplies as `frame`, together with its `document`, a
 * `prompt` recorder and `folderPath` for scratch folders. They check that the menu bar, the
 * toolbar, the status bar panes, the lock lights, the animated icon, the pane focus keys and the
 * dialogs all agree with the command tables. The helpers turn commands and menus into plain text
 * lists, so a failure names the command rather than an index. Tests that send keys or move the
 * focus first show and activate the window and wait for it. Command states change through events,
 * so tests call processEvents before reading them. The last program-level test starts the whole
 * Application instead of using the fixture.
 */
#include "FrameFixture.h"

#include "base/ProgramFiles.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/CustomizeToolbarDialog.h"
#include "gui/library/BookPage.h"
#include "gui/library/LibraryTree.h"
#include "gui/library/PageView.h"
#include "gui/shell/Application.h"
#include "gui/shell/LockIndicators.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainToolBar.h"
#include "gui/shell/MenuResources.h"
#include "gui/shell/ToolBarStrip.h"
#include "library/AbstractPreferenceDialogs.h"
#include "library/ChapterPageLink.h"
#include "render/BatchRunner.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A command's menu text without its mnemonic and keys, to name it in a failure.
QString plainText(Command command)
{
    // Keeps the text before the first tab, where the key text would follow, then drops the
    // mnemonic marker, so a text like "&Undo\tCtrl+Z" gives "Undo".
    return commandText(command).section(u'\t', 0, 0).remove(u'&').trimmed();
}

// The commands whose actions are off now, in the order of the enum.
QStringList disabledCommands(const MainWindow& frame)
{
    QStringList names;
    // Walks the indices 0 to kCommandCount-1 and casts each one to Command, so this relies on the
    // enumerators running contiguously from zero; the names come out in enum order.
    for (int index = 0; index < kCommandCount; ++index) {
        const auto command = static_cast<Command>(index);
        if (!frame.action(command)->isEnabled())
            names.append(plainText(command));
    }
    return names;
}

// Keeps the order given, so an expected list only matches disabledCommands when its commands are
// written in enum order.
QStringList plainTexts(std::initializer_list<Command> commands)
{
    QStringList names;
    for (Command command : commands)
        names.append(plainText(command));
    return names;
}

// Separators become "-" so that the expected lists can mark them inline next to real item texts.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

// Every item of `menu` has a mnemonic of its own, and no name a screen reader
// reads has padding around it.
void expectOwnMnemonics(const QMenu& menu)
{
    // Mnemonics are stored lower-cased, so "&a" on one item and "&A" on another count as a clash.
    QSet<QString> taken;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QString label = action->text().section(u'\t', 0, 0);
        // QKeySequence::mnemonic returns an empty sequence when the text has no "&" marker, which
        // the next check reports as a missing mnemonic.
        const QString mnemonic = QKeySequence::mnemonic(action->text()).toString().toLower();
        EXPECT_FALSE(mnemonic.isEmpty()) << label.toStdString();
        EXPECT_FALSE(taken.contains(mnemonic)) << label.toStdString();
        taken.insert(mnemonic);
        // Only the label before any tab is checked for leading or trailing spaces.
        EXPECT_EQ(label, label.trimmed()) << label.toStdString();
    }
}

} // namespace

using MainFrameTest = FrameFixture;

TEST_F(MainFrameTest, MenuBarShowsEveryMenuAndItemOfTheTable)
{
    const QList<QAction*> menus = frame->mainMenuBar()->actions();
    const QList<MenuDef>& definition = mainMenuDefinition();
    // Asserted rather than expected, so the loops below can index `definition` and the expected
    // lists by the same i without going out of range.
    ASSERT_EQ(menus.size(), definition.size());
    const QStringList expectedTitles {u"&File"_s, u"&Audio"_s, u"&Edit"_s, u"&Preferences"_s, u"&Help"_s};
    // Every menu opens with its own Alt key.
    QSet<QChar> mnemonics;
    for (const QString& title : expectedTitles)
        mnemonics.insert(title.at(title.indexOf(u'&') + 1).toLower());
    EXPECT_EQ(mnemonics.size(), expectedTitles.size());
    // One list per menu in bar order, with "-" where menuTexts reports a separator.
    const QList<QStringList> expectedItems {
        {u"&New Book"_s, u"&Delete Book"_s, u"&Import Book\u2026"_s, u"-"_s, u"New &Chapter"_s,
            u"Inse&rt New Chapter"_s, u"De&lete Chapter"_s, u"-"_s, u"&Export Audiobook…"_s,
            u"Export Re&ad-Along Book…"_s, u"-"_s, u"&Save Data"_s, u"Restore Library from &Backup…"_s, u"-"_s,
            u"E&xit"_s},
        {u"&Play"_s, u"&Stop"_s},
        {u"&Undo"_s, u"-"_s, u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s, u"&Delete"_s},
        {u"Preferences for &New Books"_s, u"Preferences for Current &Book"_s, u"P&ronunciation…"_s, u"-"_s,
            u"&Get Voices…"_s, u"&Install Voice…"_s, u"Re&move Voice"_s},
        {u"&About The Quillomat"_s, u"&Help Topics"_s},
    };
    for (int i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i]->text(), expectedTitles[i]);
        EXPECT_EQ(menuTexts(menus[i]->menu()), expectedItems[i]) << expectedTitles[i].toStdString();
        expectOwnMnemonics(*menus[i]->menu());
    }
    // Each item is the window's one action of its command, which has a status
    // prompt to show unless the command has none.
    for (int i = 0; i < menus.size(); ++i) {
        const QList<QAction*> items = menus[i]->menu()->actions();
        // Each real row must line up with a table entry, separators included, so the row index can
        // pair widgets with definitions.
        ASSERT_EQ(items.size(), definition[i].items.size());
        for (int row = 0; row < items.size(); ++row) {
            // An empty MenuEntry marks a separator row; only real entries are checked for identity
            // and prompt.
            if (const MenuEntry& entry = definition[i].items[row]) {
                EXPECT_EQ(items[row], frame->action(*entry)) << items[row]->text().toStdString();
                // The status tip must be exactly the command's prompt, so a command without a
                // prompt must show an empty tip.
                EXPECT_EQ(items[row]->statusTip(), commandPrompt(*entry));
            }
        }
    }
    // The pane keys are the only keys of the window; no document key (new,
    // open, save, print) nor an editing key is taken from the focused control.
    // The editing commands only show theirs, answering it in their own menu.
    QStringList withKeys;
    QStringList showingKeys;
    for (int index = 0; index < kCommandCount; ++index) {
        const QAction* action = frame->action(static_cast<Command>(index));
        // Commands without keys are skipped. A Qt::WidgetShortcut key only fires while the widget
        // holding the action has focus, so these commands only show their key in the menu. Any
        // other context counts as a window-wide key.
        if (action->shortcuts().isEmpty())
            continue;
        (action->shortcutContext() == Qt::WidgetShortcut ? showingKeys : withKeys)
            .append(plainText(static_cast<Command>(index)));
    }
    // Both lists follow enum order because the loop above walks the indices in order.
    EXPECT_EQ(withKeys, (QStringList {u"Next Pane"_s, u"Previous Pane"_s}));
    EXPECT_EQ(showingKeys, (QStringList {u"Undo"_s, u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s}));
    EXPECT_EQ(frame->action(Command::NextPane)->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(frame->action(Command::PreviousPane)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
}

TEST_F(MainFrameTest, TheMenuBarsEditItemsStayOffAndTheFocusedControlKeepsItsKeys)
{
    // The frame takes the line edits over, so the test does not delete them.
    auto* left = new QLineEdit(u"alpha"_s);
    frame->setPanes(left, new QLineEdit);
    frame->show();
    frame->activateWindow();
    // Key clicks and focus changes need the window to be active, so the test waits for it before
    // going on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    left->setFocus();
    left->selectAll();
    // Recomputes the states at once, so the checks below see the focused, selected edit rather
    // than a stale state.
    frame->mainActions().updateStates();
    for (Command command : {Command::Undo, Command::Cut, Command::Copy, Command::Paste, Command::DeleteText})
        EXPECT_FALSE(frame->action(command)->isEnabled()) << plainText(command).toStdString();

    // With all of "alpha" selected, Ctrl+X must reach the edit itself: it empties the field and
    // puts "alpha" on the clipboard. Two pastes then give "alphaalpha", and Ctrl+Z undoes the last
    // paste. If a menu action took these keys, the texts would differ.
    QTest::keyClick(left, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(left->text(), QString());
    QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(left->text(), u"alphaalpha"_s);
    QTest::keyClick(left, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(left->text(), u"alpha"_s);
}

// The actions follow the document, the preference dialogs and a running batch
// as soon as the events are handled; nothing polls for them.
TEST_F(MainFrameTest, CommandStatesFollowWhatTheyDependOn)
{
    const QStringList editing
        = plainTexts({Command::Undo, Command::Cut, Command::Copy, Command::Paste, Command::DeleteText});
    // A do-nothing set of preference dialogs; having any set at all is what the preference
    // commands depend on.
    class NoDialogs final : public AbstractPreferenceDialogs
    {
    public:
        void showNewBookPreferences() override { }
        void showCurrentBookPreferences() override { }
    };
    auto* bookPage = new BookPage(*document);
    // Only the right pane is set; the book page reports its batch runner state to the actions.
    frame->setPanes(nullptr, bookPage);
    QAction* exportAudiobook = frame->action(Command::ExportAudiobook);
    QAction* preferences = frame->action(Command::PreferencesCurrentBook);
    // No book, no preference dialogs, no chapter on show.
    EXPECT_EQ(disabledCommands(*frame),
        plainTexts({Command::Play, Command::PreferencesNewBooks, Command::PreferencesCurrentBook,
            Command::ExportAudiobook, Command::ExportReadAlong})
            + editing);

    // Setting dialogs and adding a book enable everything except Play and the editing items, as
    // the next check shows.
    NoDialogs dialogs;
    document->setPreferenceDialogs(&dialogs);
    Book book;
    book.bk_title = u"Book"_s;
    document->addBook(book);
    // The actions change when the document's notifications are handled, so events are processed
    // before each check.
    QCoreApplication::processEvents();
    EXPECT_EQ(disabledCommands(*frame), plainTexts({Command::Play}) + editing); // a book

    Chapter chapter;
    chapter.ch_title = u"One"_s;
    document->appendChapter(chapter);
    BatchRunner& batch = bookPage->batchRunner();
    batch.setPause(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(disabledCommands(*frame), plainTexts({Command::Play}) + editing); // a chapter
    int steps = 0;
    // The step's job "runs" until the batch hears that it ended.
    ASSERT_TRUE(batch.start(1, [&](int) { return ++steps > 0; }));
    // Waits until the single step has been handed to the job.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 1; }));
    QCoreApplication::processEvents();
    // While the batch runs, nothing that adds, removes or moves chapters or
    // books, neither the exports nor a restore of the library.
    EXPECT_EQ(disabledCommands(*frame),
        plainTexts({Command::NewBook, Command::DeleteBook, Command::NewChapter, Command::InsertChapter,
            Command::DeleteChapter, Command::Play, Command::TableOfContents, Command::RestoreLibrary,
            Command::ExportAudiobook, Command::ExportReadAlong})
            + editing);
    // Ends the only step, so the batch stops and the commands it blocked come back.
    batch.stepFinished(true);
    EXPECT_FALSE(batch.isRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(exportAudiobook->isEnabled());

    // Taking the dialogs away disables the preference commands again.
    document->setPreferenceDialogs(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preferences->isEnabled());

    // Play follows the chapter page on show, which tells when its audio file
    // comes or goes.
    class ChapterOnShow final : public ChapterPageLink
    {
    public:
        void storeToChapter() override { }
        void postPlay() override { }
        // Play asks the page on show; flipping audioExists changes only this answer and emits
        // nothing by itself.
        bool canPlay() const override { return audioExists; }
        bool audioExists = true;
    };
    QAction* play = frame->action(Command::Play);
    ChapterOnShow chapterPage;
    // With a chapter page on show whose audio exists, Play turns on; the preference commands stay
    // off because the dialogs were cleared above.
    document->setActiveChapterPage(&chapterPage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(disabledCommands(*frame),
        plainTexts({Command::PreferencesNewBooks, Command::PreferencesCurrentBook}) + editing);
    chapterPage.audioExists = false;
    // Changing audioExists is silent, so the document is told explicitly to recompute the states.
    document->notifyCommandStatesChanged();
    QCoreApplication::processEvents();
    EXPECT_FALSE(play->isEnabled());
    chapterPage.audioExists = true;
    // audioExists was restored first, so Play turning off here can only come from there being no
    // chapter page on show.
    document->setActiveChapterPage(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(play->isEnabled());
}

TEST_F(MainFrameTest, PromptsTooltipsAndToolbarLabelsComeFromTheCommandStrings)
{
    QAction* newBook = frame->action(Command::NewBook);
    // The status tip carries the long prompt, while the tooltip carries the short name.
    EXPECT_EQ(newBook->statusTip(), u"Create New Audio Book"_s);
    EXPECT_EQ(newBook->toolTip(), u"New Book"_s);
    EXPECT_EQ(
        frame->action(Command::Play)->statusTip(), u"Play audio. The Audio File Must have been created already"_s);

    MainToolBar* toolBar = frame->toolBar();
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(toolBar->iconSize(), QSize(24, 24));
    QStringList labels;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        // Every non-separator action must be shown by a QToolButton with its own icon.
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        labels.append(button->text());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(labels,
        (QStringList {u"New Book"_s, u"Delete Book"_s, u"NewChapter"_s, u"Delete Chapter"_s, u"Save"_s, u"Play"_s,
            u"Stop"_s, u"Import Book"_s}));
    // Eight buttons are listed above, so the table's sixteen actions include eight separators.
    EXPECT_EQ(toolBar->actions().size(), 16);
    // A screen reader hears a name for every button, the toolbar's own first one included.
    const QList<QToolButton*> buttons = toolBar->findChildren<QToolButton*>();
    // Qt's own extension button, which shows the toolbar's overflow, is the first child; the loop
    // checks that it also has a name.
    ASSERT_EQ(buttons.first()->objectName(), u"qt_toolbar_ext_button"_s);
    for (QToolButton* button : buttons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_EQ(toolBar->widgetForAction(newBook)->accessibleName(), u"New Book"_s);

    // The message pane reads "Ready" until a status message is shown.
    EXPECT_EQ(frame->messagePane()->text(), u"Ready"_s);
    frame->show();
    frame->statusBar()->showMessage(newBook->statusTip());
    // QStatusBar hides its normal widgets while a temporary message is shown, so the pane hides
    // and comes back once the message is cleared.
    EXPECT_TRUE(frame->messagePane()->isHidden());
    frame->statusBar()->clearMessage();
    EXPECT_FALSE(frame->messagePane()->isHidden());
}

TEST_F(MainFrameTest, LockIndicatorsFollowTheKeyboardLights)
{
    // A scratch folder laid out as one folder per light, each holding a brightness file, which
    // LockIndicators reads.
    const QString leds = folderPath(u"leds"_s);
    auto writeLight = [&](const QString& name, const char* value) {
        QDir().mkpath(leds + u'/' + name);
        QFile file(leds + u'/' + name + u"/brightness"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    };
    // Caps is lit on input3. Num is off there but lit on input7, so a lock counts as on when any
    // device lights it.
    writeLight(u"input3::capslock"_s, "1\n");
    writeLight(u"input3::numlock"_s, "0\n");
    writeLight(u"input3::scrolllock"_s, "0\n");
    writeLight(u"input7::numlock"_s, "1\n");

    LockIndicators indicators(nullptr, leds);
    EXPECT_EQ(indicators.capsPane()->text(), u"CAP"_s);
    EXPECT_EQ(indicators.numPane()->text(), u"NUM"_s);
    EXPECT_EQ(indicators.scrollPane()->text(), QString());

    writeLight(u"input3::capslock"_s, "0\n");
    writeLight(u"input3::scrolllock"_s, "1\n");
    // The files are read again only when refresh is called; the constructor read them once.
    indicators.refresh();
    EXPECT_EQ(indicators.capsPane()->text(), QString());
    EXPECT_EQ(indicators.scrollPane()->text(), u"SCRL"_s);

    // A folder that does not exist leaves all three locks off, with no failure.
    LockIndicators none(nullptr, folderPath(u"missing"_s));
    EXPECT_FALSE(none.isCapsOn() || none.isNumOn() || none.isScrollOn());
}

TEST_F(MainFrameTest, AnimationShowsFrameZeroFirstAndCyclesEveryFourSteps)
{
    AnimatedIcon& icon = frame->animatedIcon();
    // Index 0 shows first and the window icon is the current frame.
    ASSERT_EQ(icon.frameCount(), 4);
    EXPECT_EQ(icon.currentIndex(), 0);
    EXPECT_EQ(frame->windowIcon().cacheKey(), icon.currentIcon().cacheKey());
    QList<qint64> seen {icon.currentIcon().cacheKey()};
    // Four steps go 1, 2, 3 and then 4 % 4 = 0. That gives five keys that start and end on the
    // same frame, with four distinct frames between them.
    for (int step = 1; step <= 4; ++step) {
        icon.step(frame.get());
        EXPECT_EQ(icon.currentIndex(), step % 4);
        EXPECT_EQ(frame->windowIcon().cacheKey(), icon.currentIcon().cacheKey());
        seen.append(icon.currentIcon().cacheKey());
    }
    EXPECT_EQ(seen.first(), seen.last());
    EXPECT_EQ(QSet<qint64>(seen.begin(), seen.end()).size(), 4);

    // The window's one-second timer drives it.
    const int before = icon.currentIndex();
    // Waits up to 3000 ms, three ticks of the one-second timer, for the index to move by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon.currentIndex() != before; }, 3000));

    // An icon with no frames keeps the index at -1 when stepped, instead of moving to a frame that
    // does not exist.
    AnimatedIcon empty;
    empty.step(frame.get());
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST_F(MainFrameTest, HelpTopicsAsksTheDesktopToOpenTheHelpFile)
{
    ASSERT_TRUE(frame->action(Command::HelpTopics)->isEnabled());
    frame->action(Command::HelpTopics)->trigger();
    // The fixture's recorder catches the request to the desktop, so no viewer opens; exactly one
    // record must name the help file.
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records[0].kind, u"desktop"_s);
    EXPECT_EQ(prompt.records[0].text, helpFilePath());
}

TEST_F(MainFrameTest, F6AndShiftF6MoveTheFocusBetweenThePanes)
{
    auto* left = new QLineEdit;
    left->setAccessibleName(u"Library"_s);
    // A bare container is used so the test shows that F6 lands on its first focusable child rather
    // than on the container.
    auto* right = new QWidget; // a container: its first control takes the focus
    auto* field = new QLineEdit(right);
    frame->setPanes(left, right);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    left->setFocus();
    // From the left pane F6 goes to the field, and F6 again wraps back. With two panes, Shift+F6
    // from the left pane also reaches the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(MainFrameTest, LeftPaneStartsAt215PixelsAndTheSplitterMovesIt)
{
    frame->setPanes(new QLineEdit, new QLineEdit);
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // The left pane starts at the fixed width, even though the window is 1000 pixels wide.
    EXPECT_EQ(frame->leftPane()->width(), MainWindow::kLeftPaneWidth);
    // setSizes takes effect at once, so the left width reads 400 without processing events.
    frame->splitter()->setSizes({400, 500});
    EXPECT_EQ(frame->leftPane()->width(), 400);
}

TEST_F(MainFrameTest, DocumentKeysLeaveTheDataFileAlone)
{
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The file is written first, so its bytes and modification time exist to compare against.
    ASSERT_TRUE(document->writeDataFile());
    QFile data(document->dataFilePath());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    const QDateTime modified = QFileInfo(data).lastModified();

    // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P must not trigger any command: the data file keeps its
    // bytes and time, and no prompt is recorded.
    for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_P})
        QTest::keyClick(frame.get(), key, Qt::ControlModifier);

    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), before);
    EXPECT_EQ(QFileInfo(data).lastModified(), modified);
    EXPECT_TRUE(prompt.records.isEmpty());
}

TEST_F(MainFrameTest, ToolbarHidesAndShowsFromTheBandMenuInItsOwnRow)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ToolBarStrip* bar = frame->reBar();
    auto toolbarItem = [&](QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->text() == u"Toolbar"_s)
                return action;
        }
        return nullptr;
    };
    // The menu is built new each time, so the Toolbar item's check mark reflects the toolbar's
    // state when it was made.
    std::unique_ptr<QMenu> menu(bar->createContextMenu(nullptr));
    QAction* item = toolbarItem(*menu);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(frame->toolBar()->isHidden());

    menu.reset(bar->createContextMenu(nullptr));
    item = toolbarItem(*menu);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(frame->toolBar()->isHidden());
    QApplication::processEvents();
    // After it is shown again the toolbar sits below the menu bar, in its own row rather than
    // beside it.
    EXPECT_GE(frame->toolBar()->y(), frame->mainMenuBar()->geometry().bottom());
}

TEST_F(MainFrameTest, ToolbarCustomisesAndResetsToTheTable)
{
    MainToolBar* toolBar = frame->toolBar();
    // The starting layout is the table, kept here to compare against after reset.
    const QList<MenuEntry> table = toolBar->layout();
    ASSERT_EQ(table.size(), 16);

    CustomizeToolbarDialog dialog(*toolBar);
    // Remove "New Book" (row 0), move "Delete Book" down, then put "New Book" back at the end.
    dialog.currentList()->setCurrentRow(0);
    // Removing row 0 drops New Book, so sixteen entries become fifteen.
    dialog.removeChosen();
    EXPECT_EQ(toolBar->layout().size(), 15);
    EXPECT_FALSE(toolBar->layout().contains(Command::NewBook));
    dialog.currentList()->setCurrentRow(1); // Delete Book
    // After the removal, row 1 is Delete Book. Moving it down swaps it with the separator below
    // it, so the first three entries become separator, separator, Delete Book.
    dialog.moveChosenDown();
    EXPECT_EQ(toolBar->layout().mid(0, 3),
        (QList<MenuEntry> {MainToolBar::kSeparator, MainToolBar::kSeparator, Command::DeleteBook}));
    bool found = false;
    // Looks through the available buttons for New Book, which returned to that list when it was
    // removed.
    for (int row = 0; row < dialog.availableList()->count(); ++row) {
        if (CustomizeToolbarDialog::entryOf(dialog.availableList()->item(row)) == Command::NewBook) {
            dialog.availableList()->setCurrentRow(row);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    // With no current row in the toolbar list, the added entry goes to the end, as the next check
    // expects.
    dialog.currentList()->setCurrentRow(-1);
    dialog.addChosen();
    EXPECT_EQ(toolBar->layout().last(), Command::NewBook);
    EXPECT_EQ(toolBar->actions().size(), 16);

    // A separator can be added any number of times; buttons only once.
    dialog.availableList()->setCurrentRow(0);
    dialog.addChosen();
    dialog.addChosen();
    // The table's eight separators plus the two just added make ten; the separator could be added
    // twice while buttons appear once.
    EXPECT_EQ(toolBar->layout().count(MainToolBar::kSeparator), 10);
    // The duplicate Play and Undo, which is not in the table, are both dropped, leaving one Play.
    toolBar->setLayout({Command::Play, Command::Play, Command::Undo}); // Undo is not in the table
    EXPECT_EQ(toolBar->layout(), QList<MenuEntry> {Command::Play});

    // Reset restores the table's sixteen entries in the layout and in the dialog's list.
    dialog.reset();
    EXPECT_EQ(toolBar->layout(), table);
    EXPECT_EQ(dialog.currentList()->count(), 16);

    // The toolbar's own Customize... opens the dialog without waiting for it, once.
    toolBar->customize();
    // A second customize call opens no second dialog, and neither call waits for the dialog.
    toolBar->customize();
    const QList<CustomizeToolbarDialog*> open = frame->findChildren<CustomizeToolbarDialog*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open.front()->isVisible());
    open.front()->close();

    // Nothing is kept: a new window starts with the table again.
    toolBar->setLayout({Command::Stop});
    // A new window built on the same document starts from the table, not from the Stop-only layout
    // just set.
    MainWindow second(*document);
    EXPECT_EQ(second.toolBar()->layout(), table);
}

TEST_F(MainFrameTest, AboutOpensWithoutWaitingAndExitClosesTheWindow)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // Triggering About returns at once with the dialog shown, so the test can find it as a child.
    frame->action(Command::About)->trigger();
    const QList<AboutDialog*> about = frame->findChildren<AboutDialog*>();
    ASSERT_EQ(about.size(), 1);
    EXPECT_TRUE(about.front()->isVisible());
    about.front()->accept();
    // Accepting the dialog deletes it later, so deferred deletes are run before checking that it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->findChildren<AboutDialog*>().isEmpty());

    frame->action(Command::Exit)->trigger();
    // Exit hides the window rather than leaving it up.
    EXPECT_FALSE(frame->isVisible());
}

// The program as it starts: the library tree's right-click menu is made of
// the main window's own actions, so it is on and off with the menu bar.
TEST(MainFrameProgramTest, TheLibraryTreesMenuIsTheWindowsActions)
{
    Application application;
    // Starts the real program so the left pane is the real library tree, not a fixture widget.
    ASSERT_TRUE(application.startUp());
    MainWindow& frame = *application.mainFrame();
    auto* tree = qobject_cast<LibraryTree*>(frame.leftPane());
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<QMenu> menu(tree->createContextMenu(nullptr));
    QList<QAction*> items;
    // Separators become null so each row can be compared with the table, where an empty entry
    // marks a separator.
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? nullptr : action);
    const QList<MenuEntry>& definition = libraryContextMenu();
    ASSERT_EQ(items.size(), definition.size());
    for (int row = 0; row < items.size(); ++row)
        EXPECT_EQ(items[row], definition[row] ? frame.action(*definition[row]) : nullptr) << row;
    expectOwnMnemonics(*menu);
    EXPECT_EQ(items.front()->text(), u"&New Book"_s);
    EXPECT_EQ(items.back()->text(), u"Export To &Html"_s);
    // Shuts the program down with code 0 before the Application is destroyed.
    application.shutDown(0);
}

TEST_F(MainFrameTest, ControlsHaveAccessibleNames)
{
    frame->show();
    // Each bar and each lock pane must have a name a screen reader can read.
    EXPECT_FALSE(frame->mainMenuBar()->accessibleName().isEmpty());
    EXPECT_FALSE(frame->toolBar()->accessibleName().isEmpty());
    EXPECT_FALSE(frame->statusBar()->accessibleName().isEmpty());
    for (QLabel* pane :
        {frame->indicators()->capsPane(), frame->indicators()->numPane(), frame->indicators()->scrollPane()})
        EXPECT_FALSE(pane->accessibleName().isEmpty());
    // A toolbar button is announced by its label.
    for (QAction* action : frame->toolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // A button's label is what gets announced, so every non-separator button needs non-empty
        // text.
        auto* button = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().isEmpty());
    }
}
