/*
 * Tests LibraryCommands, the library commands the main window runs, through a ViewFixture.
 * Commands that need a book or chapter and find none put only a message on the prompt. Delete
 * Chapter and Delete Book ask through a DeleteFilesDialog, kept as the pending dialog. When
 * answered, they act on the book or chapter that was current when the command was triggered, and
 * leave alone a chapter that has moved since. With the unattended variable set, no question stays
 * pending.
 */
#include "ViewTestSupport.h"

#include "gui/dialogs/DeleteFilesDialog.h"
#include "gui/shell/LibraryCommands.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Chapter text paths point under /nowhere, a folder the tests never create. The delete dialog
// shows that path back.
Book bookOf(const QString& title, const QStringList& chapters)
{
    Book book;
    book.bk_title = title;
    for (const QString& name : chapters) {
        Chapter chapter;
        chapter.ch_title = name;
        // For chapter "Two" this gives /nowhere/Two.txt, the text the delete dialog is checked
        // for.
        chapter.ch_input_txt = u"/nowhere/"_s + name + u".txt"_s;
        book.chapters.push_back(chapter);
    }
    return book;
}

QByteArray dataFileBytes(const Document& document)
{
    QFile file(document.dataFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList chapterTitles(const Document& document, int book)
{
    QStringList titles;
    for (const Chapter& chapter : document.library().books[size_t(book)].chapters)
        titles << chapter.ch_title;
    return titles;
}

TEST(LibraryCommands, CommandsThatNeedASelectionSayWhatIsMissing)
{
    ViewFixture fixture;
    LibraryCommands& commands = fixture.actions->libraryCommands();
    // Each command is a pointer to a member function, paired with the exact message it must give.
    // The deleteChapter message is expected with its double space.
    const std::pair<void (LibraryCommands::*)(), QString> cases[] = {
        {&LibraryCommands::newChapter, u"Please Select a book the new chapter will belong to."_s},
        {&LibraryCommands::insertNewChapter, u"Please Select a book the new chapter will belong to."_s},
        {&LibraryCommands::deleteChapter, u"Please Select a book  and chapter to be deleted."_s},
        {&LibraryCommands::deleteBook, u"Please Select a book to be deleted."_s},
    };
    for (const auto& [command, text] : cases) {
        fixture.prompt.records.clear();
        (commands.*command)();
        EXPECT_EQ(fixture.prompt.texts(), QStringList {text}) << text.toStdString();
        // A command that only complains leaves no dialog pending.
        EXPECT_EQ(commands.pendingDialog(), nullptr);
    }
    EXPECT_TRUE(fixture.document->library().books.empty());
}

// The question is window-modal, not a loop of its own: while it is on show a
// batch's timer goes on and moves what is current from chapter to chapter.
// The answer acts on the chapter the command was given for.
TEST(LibraryCommands, DeleteChapterActsOnTheChapterChosenWhenItWasGiven)
{
    ViewFixture fixture;
    fixture.writeLibrary({bookOf(u"Tales"_s, {u"One"_s, u"Two"_s, u"Three"_s})});
    fixture.start();
    fixture.document->setCurrent(0, 1);
    fixture.actions->action(Command::DeleteChapter)->trigger();
    // The question is still open here: the command waits for the answer instead of running a loop.
    auto* dialog = qobject_cast<DeleteFilesDialog*>(fixture.actions->libraryCommands().pendingDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog names the text file of chapter 1, the chapter current at the trigger.
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"textFileEdit"_s)->text(), u"/nowhere/Two.txt"_s);

    fixture.document->setCurrent(0, 2); // the batch's next chapter
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {false, false}));
    // "Two" is removed although chapter 2 was current when the answer came.
    EXPECT_EQ(chapterTitles(*fixture.document, 0), (QStringList {u"One"_s, u"Three"_s}));
    // The deletion is also written to the data file.
    EXPECT_TRUE(dataFileBytes(*fixture.document).contains("<ch_title>Three</ch_title>"));

    // A chapter that is no longer where it was when the answer comes is left alone.
    fixture.document->setCurrent(0, 0);
    fixture.actions->action(Command::DeleteChapter)->trigger();
    Chapter first;
    first.ch_title = u"Zero"_s;
    // Inserting "Zero" at index 0 moves "One" to index 1. With the answer still pending, the
    // chapter chosen is no longer where it was, so even a yes to both choices deletes nothing.
    fixture.document->insertChapterAt(0, first);
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {true, true}));
    EXPECT_EQ(chapterTitles(*fixture.document, 0), (QStringList {u"Zero"_s, u"One"_s, u"Three"_s}));

    // Cancelled, the chapter stays, current and on show.
    fixture.document->setCurrent(0, 2);
    fixture.actions->action(Command::DeleteChapter)->trigger();
    // The pending dialog is rejected, the same as pressing Cancel.
    fixture.actions->libraryCommands().pendingDialog()->reject();
    EXPECT_EQ(chapterTitles(*fixture.document, 0), (QStringList {u"Zero"_s, u"One"_s, u"Three"_s}));
    // After the cancel, chapter 2 is still the current one.
    EXPECT_EQ(fixture.document->currentChapterIndex(), 2);
}

TEST(LibraryCommands, DeleteBookActsOnTheBookChosenWhenItWasGiven)
{
    ViewFixture fixture;
    fixture.writeLibrary({bookOf(u"Alpha"_s, {u"A1"_s}), bookOf(u"Beta"_s, {u"B1"_s}), bookOf(u"Gamma"_s, {})});
    fixture.start();
    fixture.document->setCurrent(1);
    fixture.actions->action(Command::DeleteBook)->trigger();
    // Current moves to book 2 while the question is open, yet the answer removes "Beta", book 1.
    fixture.document->setCurrent(2);
    ASSERT_TRUE(fixture.answerDeleteFiles(DeleteFilesChoice {false, false}));
    ASSERT_EQ(fixture.document->library().books.size(), 2u);
    EXPECT_EQ(fixture.document->library().books[0].bk_title, u"Alpha"_s);
    EXPECT_EQ(fixture.document->library().books[1].bk_title, u"Gamma"_s);
}

TEST(LibraryCommands, UnattendedTheQuestionsAreAnsweredCancel)
{
    ViewFixture fixture;
    fixture.writeLibrary({bookOf(u"Tales"_s, {u"One"_s})});
    fixture.start();
    fixture.document->setCurrent(0, 0);
    // With this variable set, none of the three commands leaves a dialog pending, and the chapter
    // is not deleted.
    qputenv("QUILLOMAT_NONINTERACTIVE", "1");
    for (const Command command : {Command::DeleteChapter, Command::DeleteBook, Command::ExportHtml}) {
        fixture.actions->action(command)->trigger();
        EXPECT_EQ(fixture.actions->libraryCommands().pendingDialog(), nullptr);
    }
    EXPECT_EQ(chapterTitles(*fixture.document, 0), QStringList {u"One"_s});
}

} // namespace
