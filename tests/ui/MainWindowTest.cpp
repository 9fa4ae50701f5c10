#include "FrameFixture.h"

#include "app/ProgramFiles.h"
#include "library/AbstractPreferenceDialogs.h"
#include "library/ChapterPageLink.h"
#include "speech/BatchRunner.h"
#include "ui/BookPage.h"
#include "ui/CommandTarget.h"
#include "ui/CustomizeToolbarDialog.h"
#include "ui/LockIndicators.h"
#include "ui/MainToolBar.h"
#include "ui/MenuResources.h"
#include "ui/ToolBarStrip.h"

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

// Stands in for the application at the end of the route.
class FakeApplication final : public CommandTarget
{
public:
    bool hasCommandHandler(int command) const override { return command == FrameCommand::AppAbout; }
    void onCommand(int command) override { ran.append(command); }
    QList<int> ran;
};

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

} // namespace

using MainFrameTest = FrameFixture;

TEST_F(MainFrameTest, MenuBarShowsEveryMenuAndItemOfTheTable)
{
    const QList<QAction*> menus = frame->mainMenuBar()->actions();
    const QList<MenuDef>& definition = mainMenuDefinition();
    ASSERT_EQ(menus.size(), definition.size());
    const QStringList expectedTitles {u"&File"_s, u"&Audio"_s, u"&Edit"_s, u"&Preferences"_s, u"&Help"_s};
    // Every menu opens with its own Alt key.
    QSet<QChar> mnemonics;
    for (const QString& title : expectedTitles)
        mnemonics.insert(title.at(title.indexOf(u'&') + 1).toLower());
    EXPECT_EQ(mnemonics.size(), expectedTitles.size());
    const QList<QStringList> expectedItems {
        {u"New Book"_s, u"Delete Book"_s, u"&Import Book\u2026"_s, u"-"_s, u"New Chapter"_s, u"Insert New Chapter"_s,
            u"Delete Chapter"_s, u"-"_s, u"Export Audiobook…"_s, u"-"_s, u"Save Data"_s, u"E&xit "_s},
        {u"Play"_s, u"Stop"_s},
        {u"&Undo\tCtrl+Z"_s, u"-"_s, u"Cu&t\tCtrl+X"_s, u"&Copy\tCtrl+C"_s, u"&Paste\tCtrl+V"_s, u"Delete \tDel"_s},
        {u"Preferences for New Books"_s, u"Preferences for Current Book"_s, u"Pronunciation…"_s, u"-"_s,
            u"Install Voice…"_s, u"Remove Voice"_s},
        {u"&About The Quillomat"_s, u"Help Topics"_s},
    };
    for (int i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i]->text(), expectedTitles[i]);
        EXPECT_EQ(menuTexts(menus[i]->menu()), expectedItems[i]) << expectedTitles[i].toStdString();
    }
    for (const MenuDef& menu : definition) {
        for (const MenuItemDef& item : menu.items) {
            if (item.command != 0) {
                ASSERT_NE(frame->action(item.command), nullptr);
                EXPECT_EQ(frame->action(item.command)->data().toInt(), item.command);
            }
        }
    }
}

TEST_F(MainFrameTest, CommandIsEnabledExactlyWhenTheRouteHandlesIt)
{
    FakeApplication application;
    frame->setApplicationTarget(&application);
    frame->updateCommandUi();

    struct Case
    {
        int command;
        bool enabled;
    };
    const Case cases[] = {
        {FrameCommand::NewBook, true},
        {FrameCommand::DeleteBook, true},
        {FrameCommand::NewChapter, true},
        {FrameCommand::InsertChapter, true},
        {FrameCommand::DeleteChapter, true},
        {FrameCommand::SaveData, true},
        {FrameCommand::Play, false}, // no chapter on show
        {FrameCommand::Stop, true},
        {FrameCommand::HelpTopics, true},
        {FrameCommand::ImportBook, true},
        {FrameCommand::AppAbout, true},
        {FrameCommand::NextPane, true},
        {FrameCommand::PrevPane, true},
        // Nothing on the route handles these.
        {FrameCommand::AppExit, false},
        {FrameCommand::EditUndo, false},
        {FrameCommand::EditCut, false},
        {FrameCommand::EditCopy, false},
        {FrameCommand::EditPaste, false},
        {FrameCommand::EditClear, false},
        {FrameCommand::FileNew, false},
        {FrameCommand::FileOpen, false},
        {FrameCommand::FileSave, false},
        {FrameCommand::FilePrint, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(frame->action(c.command), nullptr) << c.command;
        EXPECT_EQ(frame->action(c.command)->isEnabled(), c.enabled) << c.command;
    }

    frame->action(FrameCommand::AppAbout)->trigger();
    EXPECT_EQ(application.ran, QList<int> {FrameCommand::AppAbout});
    EXPECT_FALSE(frame->executeCommand(FrameCommand::EditCopy));

    frame->setApplicationTarget(nullptr);
    EXPECT_FALSE(frame->action(FrameCommand::AppAbout)->isEnabled());
}

TEST_F(MainFrameTest, ActivePaneIsFirstOnTheRoute)
{
    class Pane final : public QLineEdit, public CommandTarget
    {
    public:
        bool hasCommandHandler(int command) const override { return command == FrameCommand::EditCopy; }
        void onCommand(int command) override { ran.append(command); }
        QList<int> ran;
    };
    auto* left = new Pane;
    auto* right = new QLineEdit;
    frame->setPanes(left, right);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    right->setFocus();
    frame->updateCommandUi();
    EXPECT_FALSE(frame->action(FrameCommand::EditCopy)->isEnabled());

    left->setFocus();
    frame->updateCommandUi();
    EXPECT_TRUE(frame->action(FrameCommand::EditCopy)->isEnabled());
    frame->action(FrameCommand::EditCopy)->trigger();
    EXPECT_EQ(left->ran, QList<int> {FrameCommand::EditCopy});
}

// The actions follow the document, the preference dialogs and a running batch
// as soon as the events are handled; nothing polls for them.
TEST_F(MainFrameTest, CommandStatesFollowWhatTheyDependOn)
{
    class NoDialogs final : public AbstractPreferenceDialogs
    {
    public:
        void showNewBookPreferences() override { }
        void showCurrentBookPreferences() override { }
    };
    auto* bookPage = new BookPage(*document);
    frame->setPanes(nullptr, bookPage);
    QAction* exportAudiobook = frame->action(FrameCommand::ExportAudiobook);
    QAction* preferences = frame->action(CommandId::PreferencesCurrentBook);
    EXPECT_FALSE(exportAudiobook->isEnabled());
    EXPECT_FALSE(preferences->isEnabled());

    NoDialogs dialogs;
    document->setPreferenceDialogs(&dialogs);
    Book book;
    book.bk_title = u"Book"_s;
    document->addBook(book);
    QCoreApplication::processEvents();
    EXPECT_TRUE(preferences->isEnabled());
    EXPECT_TRUE(exportAudiobook->isEnabled());

    Chapter chapter;
    chapter.ch_title = u"One"_s;
    document->appendChapter(chapter);
    BatchRunner& batch = bookPage->batchRunner();
    batch.setPause(0);
    int steps = 0;
    // The step's job "runs" until the batch hears that it ended.
    ASSERT_TRUE(batch.start(1, [&](int) { return ++steps > 0; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(exportAudiobook->isEnabled());
    batch.stepFinished(true);
    EXPECT_FALSE(batch.isRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(exportAudiobook->isEnabled());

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
        bool canPlay() const override { return audioExists; }
        bool audioExists = true;
    };
    QAction* play = frame->action(FrameCommand::Play);
    ChapterOnShow chapterPage;
    document->setActiveChapterPage(&chapterPage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(play->isEnabled());
    chapterPage.audioExists = false;
    document->notifyCommandStatesChanged();
    QCoreApplication::processEvents();
    EXPECT_FALSE(play->isEnabled());
    chapterPage.audioExists = true;
    document->setActiveChapterPage(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(play->isEnabled());
}

TEST_F(MainFrameTest, PromptsTooltipsAndToolbarLabelsComeFromTheCommandStrings)
{
    QAction* newBook = frame->action(FrameCommand::NewBook);
    EXPECT_EQ(newBook->statusTip(), u"Create New Audio Book"_s);
    EXPECT_EQ(newBook->toolTip(), u"New Book"_s);
    EXPECT_EQ(
        frame->action(FrameCommand::Play)->statusTip(), u"Play audio. The Audio File Must have been created already"_s);

    MainToolBar* toolBar = frame->toolBar();
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(toolBar->iconSize(), QSize(24, 24));
    QStringList labels;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        labels.append(button->text());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(labels,
        (QStringList {u"New Book"_s, u"Delete Book"_s, u"NewChapter"_s, u"Delete Chapter"_s, u"Save"_s, u"Play"_s,
            u"Stop"_s, u"Import Book"_s}));
    EXPECT_EQ(toolBar->actions().size(), 16);
    // A screen reader hears a name for every button, the toolbar's own first one included.
    const QList<QToolButton*> buttons = toolBar->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.first()->objectName(), u"qt_toolbar_ext_button"_s);
    for (QToolButton* button : buttons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_EQ(toolBar->widgetForAction(newBook)->accessibleName(), u"New Book"_s);

    EXPECT_EQ(frame->messagePane()->text(), u"Ready"_s);
    frame->show();
    frame->statusBar()->showMessage(newBook->statusTip());
    EXPECT_TRUE(frame->messagePane()->isHidden());
    frame->statusBar()->clearMessage();
    EXPECT_FALSE(frame->messagePane()->isHidden());
}

TEST_F(MainFrameTest, LockIndicatorsFollowTheKeyboardLights)
{
    const QString leds = folderPath(u"leds"_s);
    auto writeLight = [&](const QString& name, const char* value) {
        QDir().mkpath(leds + u'/' + name);
        QFile file(leds + u'/' + name + u"/brightness"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    };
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
    indicators.refresh();
    EXPECT_EQ(indicators.capsPane()->text(), QString());
    EXPECT_EQ(indicators.scrollPane()->text(), u"SCRL"_s);

    LockIndicators none(nullptr, folderPath(u"missing"_s));
    EXPECT_FALSE(none.isCapsOn() || none.isNumOn() || none.isScrollOn());
}

TEST_F(MainFrameTest, AnimationShowsFrameZeroFirstAndCyclesEveryFourSteps)
{
    AnimatedIcon& icon = frame->animatedIcon();
    ASSERT_EQ(icon.frameCount(), 4);
    EXPECT_EQ(icon.currentIndex(), 0);
    EXPECT_EQ(frame->windowIcon().cacheKey(), icon.currentIcon().cacheKey());
    QList<qint64> seen {icon.currentIcon().cacheKey()};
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon.currentIndex() != before; }, 3000));

    AnimatedIcon empty;
    empty.step(frame.get());
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST_F(MainFrameTest, HelpTopicsAsksTheDesktopToOpenTheHelpFile)
{
    ASSERT_TRUE(frame->executeCommand(FrameCommand::HelpTopics));
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records[0].kind, u"desktop"_s);
    EXPECT_EQ(prompt.records[0].text, helpFilePath());
}

TEST_F(MainFrameTest, F6AndShiftF6MoveTheFocusBetweenThePanes)
{
    auto* left = new QLineEdit;
    left->setAccessibleName(u"Library"_s);
    auto* right = new QWidget; // a container: its first control takes the focus
    auto* field = new QLineEdit(right);
    frame->setPanes(left, right);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    left->setFocus();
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
    EXPECT_EQ(frame->leftPane()->width(), MainWindow::kLeftPaneWidth);
    frame->splitter()->setSizes({400, 500});
    EXPECT_EQ(frame->leftPane()->width(), 400);
}

TEST_F(MainFrameTest, DocumentKeysLeaveTheDataFileAlone)
{
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(document->writeDataFile());
    QFile data(document->dataFilePath());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    const QDateTime modified = QFileInfo(data).lastModified();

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
    EXPECT_GE(frame->toolBar()->y(), frame->mainMenuBar()->geometry().bottom());
}

TEST_F(MainFrameTest, ToolbarCustomisesAndResetsToTheTable)
{
    MainToolBar* toolBar = frame->toolBar();
    const QList<int> table = toolBar->layout();
    ASSERT_EQ(table.size(), 16);

    CustomizeToolbarDialog dialog(*toolBar);
    // Remove "New Book" (row 0), move "Delete Book" down, then put "New Book" back at the end.
    dialog.currentList()->setCurrentRow(0);
    dialog.removeChosen();
    EXPECT_EQ(toolBar->layout().size(), 15);
    EXPECT_FALSE(toolBar->layout().contains(FrameCommand::NewBook));
    dialog.currentList()->setCurrentRow(1); // Delete Book
    dialog.moveChosenDown();
    EXPECT_EQ(toolBar->layout().mid(0, 3),
        (QList<int> {MainToolBar::kSeparator, MainToolBar::kSeparator, FrameCommand::DeleteBook}));
    bool found = false;
    for (int row = 0; row < dialog.availableList()->count(); ++row) {
        if (dialog.availableList()->item(row)->data(Qt::UserRole).toInt() == FrameCommand::NewBook) {
            dialog.availableList()->setCurrentRow(row);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    dialog.currentList()->setCurrentRow(-1);
    dialog.addChosen();
    EXPECT_EQ(toolBar->layout().last(), FrameCommand::NewBook);
    EXPECT_EQ(toolBar->actions().size(), 16);

    // A separator can be added any number of times; buttons only once.
    dialog.availableList()->setCurrentRow(0);
    dialog.addChosen();
    dialog.addChosen();
    EXPECT_EQ(toolBar->layout().count(MainToolBar::kSeparator), 10);
    toolBar->setLayout({FrameCommand::Play, FrameCommand::Play, 4242});
    EXPECT_EQ(toolBar->layout(), QList<int> {FrameCommand::Play});

    dialog.reset();
    EXPECT_EQ(toolBar->layout(), table);
    EXPECT_EQ(dialog.currentList()->count(), 16);

    // Nothing is kept: a new window starts with the table again.
    toolBar->setLayout({FrameCommand::Stop});
    MainWindow second(*document);
    EXPECT_EQ(second.toolBar()->layout(), table);
}

TEST_F(MainFrameTest, ControlsHaveAccessibleNames)
{
    frame->show();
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
        auto* button = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().isEmpty());
    }
}
