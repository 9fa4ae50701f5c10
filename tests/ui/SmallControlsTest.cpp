/*
 * Checks small widgets on their own: the chapter editor's context edit menu, the folder chooser
 * and its asynchronous use through DialogPrompt, and how the progress windows are named for a
 * screen reader. Menu items are looked up by Command through ChapterTextEdit::editAction, not by
 * position or text. The edit test makes a fresh menu before each later step, so every menu is made
 * against the editor's selection, clipboard and undo state at that moment. The folder tests
 * collect answers through the folderChosen signal or the prompt's callback and compare them with
 * the expected folder list.
 */
#include "gui/dialogs/ExportProgressDialog.h"
#include "gui/dialogs/FolderDialog.h"
#include "gui/library/ChapterTextEdit.h"
#include "gui/shell/DialogPrompt.h"
#include "gui/shell/MenuResources.h"
#include "gui/voice/JobProgressDialog.h"
#include "render/VoiceEngine.h"
#include "support/RecordingPrompt.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QMenu* openPopup()
{
    // A context menu opens as the application's active popup; the result is null when no popup is
    // open or it is not a QMenu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* itemFor(const QMenu* menu, Command command)
{
    return ChapterTextEdit::editAction(menu, command);
}

} // namespace

TEST(MenuRichEditCtrlTest, RightClickOpensTheEditPopupWhereTheMouseIs)
{
    ChapterTextEdit editor;
    editor.resize(400, 300);
    editor.setPlainText(u"alpha beta"_s);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    const QPoint local(120, 80);
    // The event carries both the viewport position and the global position, and goes to the
    // viewport, where the editor's mouse events arrive.
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, editor.viewport()->mapToGlobal(local));
    QCoreApplication::sendEvent(editor.viewport(), &click);
    QMenu* menu = openPopup();
    ASSERT_NE(menu, nullptr);
    // The popup's top-left corner lands on the click's global position.
    EXPECT_EQ(menu->pos(), editor.viewport()->mapToGlobal(local));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    // Ampersands mark the mnemonic letters; separators are listed as "-".
    EXPECT_EQ(texts, (QStringList {u"&Undo"_s, u"-"_s, u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s, u"&Delete"_s}));
    // The key is shown beside the item, not spoken as part of its name.
    EXPECT_EQ(itemFor(menu, Command::Undo)->shortcut(), QKeySequence(QKeySequence::Undo));
    QAccessibleInterface* menuItems = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuItems, nullptr);
    ASSERT_GT(menuItems->childCount(), 0);
    // The accessible name leaves out the ampersand and the key.
    EXPECT_EQ(menuItems->child(0)->text(QAccessible::Name), u"Undo"_s);
    // Nothing selected: cut, copy and delete have nothing to act on.
    EXPECT_FALSE(itemFor(menu, Command::Copy)->isEnabled());
    // Closing and letting events run keeps the popup from lingering into the next test.
    menu->close();
    QApplication::processEvents();
}

TEST(MenuRichEditCtrlTest, EditCommandsActOnTheEditor)
{
    ChapterTextEdit editor;
    editor.setPlainText(u"alpha beta"_s);
    QTextCursor cursor = editor.textCursor();
    // Positions 0 to 5 select "alpha".
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);

    std::unique_ptr<QMenu> menu(editor.createEditMenu(nullptr));
    itemFor(menu.get(), Command::Copy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"alpha"_s);

    // DeleteText removes only the selection, leaving the leading space.
    itemFor(menu.get(), Command::DeleteText)->trigger();
    EXPECT_EQ(editor.toPlainText(), u" beta"_s);

    // A new menu is made for each step, so its items match the editor's current state.
    menu.reset(editor.createEditMenu(nullptr));
    itemFor(menu.get(), Command::Undo)->trigger();
    EXPECT_EQ(editor.toPlainText(), u"alpha beta"_s);

    cursor = editor.textCursor();
    // Positions 6 to 10 select "beta".
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    menu.reset(editor.createEditMenu(nullptr));
    itemFor(menu.get(), Command::Cut)->trigger();
    EXPECT_EQ(editor.toPlainText(), u"alpha "_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"beta"_s);

    menu.reset(editor.createEditMenu(nullptr));
    // Paste is enabled because the clipboard holds "beta" from the cut, which goes back in at the
    // cursor.
    ASSERT_TRUE(itemFor(menu.get(), Command::Paste)->isEnabled());
    itemFor(menu.get(), Command::Paste)->trigger();
    EXPECT_EQ(editor.toPlainText(), u"alpha beta"_s);

    // A read-only editor disables Paste.
    editor.setReadOnly(true);
    menu.reset(editor.createEditMenu(nullptr));
    EXPECT_FALSE(itemFor(menu.get(), Command::Paste)->isEnabled());
    // runEditCommand returns false for a command that is not one of the edit commands.
    EXPECT_FALSE(editor.runEditCommand(Command::NewBook));
}

TEST(FolderDialogTest, OkTakesTheFolderShownOrTheOneChosenAndCancelNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(u"books/one"_s));
    const QString start = QDir::cleanPath(root.path() + u"/books"_s);
    const QString currentBefore = QDir::currentPath();
    struct Case
    {
        const char* name;
        QString select; // empty: none chosen in the list
        bool ok;
        QStringList expected;
    };
    const Case cases[] = {
        {"OK without a choice", {}, true, {start}},
        {"OK on a subfolder", start + u"/one"_s, true, {start + u"/one"_s}},
        {"Cancel", start + u"/one"_s, false, {}},
    };
    for (const Case& c : cases) {
        FolderDialog dialog(start);
        EXPECT_EQ(dialog.windowTitle(), u"Choose folder"_s);
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), u"OK"_s);
        QStringList chosen;
        // Every folderChosen emission is collected, so the checks also catch a signal sent twice
        // or sent on Cancel.
        QObject::connect(&dialog, &FolderDialog::folderChosen, [&](const QString& folder) { chosen << folder; });
        dialog.open();
        if (!c.select.isEmpty())
            dialog.selectFile(c.select);
        // OK with nothing selected answers the folder shown; Cancel answers nothing.
        c.ok ? dialog.accept() : dialog.reject();
        EXPECT_EQ(chosen, c.expected) << c.name;
        // The dialog leaves the process's working directory as it was.
        EXPECT_EQ(QDir::currentPath(), currentBefore) << c.name;
    }
}

// The prompt's chooser returns at once; an answer reaches a receiver that is
// still there, and one that went meanwhile is left alone.
TEST(FolderDialogTest, ThePromptsChooserAnswersOnlyALivingReceiver)
{
    QTemporaryDir root;
    // The tests run non-interactive, which would answer without a dialog.
    const QByteArray nonInteractive = qgetenv("QUILLOMAT_NONINTERACTIVE");
    // The variable is cleared only while the prompt is made and then put back, so this prompt
    // shows real dialogs while the rest of the process keeps its setting.
    qunsetenv("QUILLOMAT_NONINTERACTIVE");
    DialogPrompt prompt;
    qputenv("QUILLOMAT_NONINTERACTIVE", nonInteractive);
    ASSERT_FALSE(prompt.isNonInteractive());
    // One pass keeps the receiver, the other destroys it before the answer comes.
    for (const bool receiverGoes : {false, true}) {
        auto receiver = std::make_unique<QObject>();
        QStringList answers;
        prompt.chooseFolder(
            u"Choose folder"_s, root.path(), receiver.get(), [&answers](const QString& folder) { answers << folder; });
        FolderDialog* dialog = nullptr;
        // The chooser is found as the visible FolderDialog among the top-level windows.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* folders = qobject_cast<FolderDialog*>(window); folders && folders->isVisible())
                dialog = folders;
        }
        ASSERT_NE(dialog, nullptr);
        // The QPointer turns null once the dialog is deleted.
        QPointer<FolderDialog> alive = dialog;
        // The receiver goes while the chooser is still open.
        if (receiverGoes)
            receiver.reset();
        dialog->accept();
        // A living receiver gets the cleaned root path; a destroyed one gets no call at all.
        EXPECT_EQ(answers, receiverGoes ? QStringList() : QStringList {QDir::cleanPath(root.path())});
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); })) << "the closed chooser deletes itself";
    }
}

TEST(ProgressWindowsTest, TheirNamesAndBarsReadWellOnAScreenReader)
{
    RecordingPrompt prompt;
    // The engine's event log reports to the recording prompt rather than to real message boxes.
    VoiceEngine engine {EventLog(&prompt)};
    JobProgressDialog job(0, 1, engine);
    EXPECT_EQ(job.windowTitle(), u"Quillomat - Audio Is Being Created."_s);
    // A doubled space would be read out as a pause.
    EXPECT_FALSE(job.windowTitle().contains(u"  "_s));

    ExportProgressDialog exporting(u"Export Audiobook"_s, u"/tmp/book.m4b"_s);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(exporting.progressBar());
    ASSERT_NE(bar, nullptr);
    // The bar carries its own accessible name, so a screen reader says what it measures.
    EXPECT_EQ(bar->text(QAccessible::Name), u"Export progress"_s);
}
