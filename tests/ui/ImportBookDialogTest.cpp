/*
 * Drives the Import Book dialog through the main window, end to end. Each test queues a path for
 * the recording prompt, triggers the command, and waits until the dialog has finished reading. It
 * then checks the dialog's rows against what BookImporter::importFile returns for the same file,
 * edits the preview, clicks Import, and checks the library, the chapter text files and the tree.
 * Refused files must leave the data file, the in-memory library and the book folder unchanged.
 * Every way of opening the dialog must reach the same preview.
 */
#include "ImportBookFixture.h"

#include <QCheckBox>

namespace {

TEST_F(ImportBookDialogTest, ImportsTheTickedSectionsUnderTheEditedTitle)
{
    const QString path = writeBook(u"night.epub"_s, makeZip(epub3Book()));
    QPointer<ImportBookDialog> dialog = openFromMenu(path);
    ASSERT_TRUE(dialog);
    // The file chooser was asked exactly once, and its filter offers the three book formats before
    // all files.
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records[0].request.filter, u"EPUB, HTML and PDF books (*.epub *.html *.htm *.xhtml *.pdf);;All files (*)"_s);

    // Ticked as the importer keeps them by default, with the word counts.
    EXPECT_EQ(dialog->titleEdit()->text(), u"Night Verses"_s);
    EXPECT_EQ(dialog->authorEdit()->text(), u"Ada Quill"_s);
    // Both sides are formatted as "title / words", with " (left out)" on unticked rows. Equal
    // lists mean the dialog's ticks follow keptByDefault() and its word counts match the
    // importer's.
    EXPECT_EQ(listedSections(*dialog), importerSections(path));
    // At the default split level 0 this book gives four sections.
    EXPECT_EQ(dialog->sectionList()->topLevelItemCount(), 4);
    // Every control the keyboard reaches has a name for a screen reader.
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // Only controls that Tab can reach and that are visible inside the dialog are checked.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(dialog))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        // The class name is printed, so a failure says which control has no name.
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->metaObject()->className();
    }

    // The title typed before another level is chosen survives the new reading.
    dialog->titleEdit()->setText(u"Owl and Moon"_s);
    // QLineEdit::setText clears the modified flag, so the flag is set by hand to stand for the
    // user having typed the title.
    dialog->titleEdit()->setModified(true);
    dialog->levelBox()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated(), which Qt sends only for user choices, so the
    // signal is emitted by hand to start the new reading.
    emit dialog->levelBox()->activated(2);
    EXPECT_TRUE(dialog->isReading());
    // While the new reading runs, the dialog cannot import.
    EXPECT_FALSE(dialog->importButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isReading(); }, 10000));
    EXPECT_EQ(dialog->titleEdit()->text(), u"Owl and Moon"_s);
    const QStringList levelTwo = importerSections(path, 2);
    EXPECT_EQ(listedSections(*dialog), levelTwo);
    // Level 2 splits the same book into five sections, and the fourth section's title is exactly
    // "The Owl".
    ASSERT_EQ(levelTwo.size(), 5);
    EXPECT_TRUE(levelTwo[3].startsWith(u"The Owl / "_s));

    // Ticks decide: the first chapter out, the contents in.
    dialog->sectionList()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    dialog->sectionList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const std::vector<BookSection>& sections = dialog->book().sections;
    EXPECT_EQ(dialog->summaryLabel()->text(),
        u"3 of 5 sections ticked, %1 words."_s.arg(
            sections[1].wordCount + sections[3].wordCount + sections[4].wordCount));
    dialog->importButton()->click();
    // The progress bar already stands at 3 of 3 when click() returns, one step for each ticked
    // section.
    EXPECT_EQ(dialog->progressBar()->value(), 3);
    EXPECT_EQ(dialog->progressBar()->maximum(), 3);
    flushDeletes();
    // Once deferred deletions have run, the QPointer is null: the dialog was destroyed, not only
    // hidden.
    EXPECT_TRUE(dialog.isNull());

    // The fixture's existing book stays at index 0 and the import is appended after it.
    ASSERT_EQ(document->library().books.size(), 2u);
    const Book& book = document->library().books[1];
    EXPECT_EQ(book.bk_title, u"Owl and Moon"_s);
    EXPECT_EQ(book.bk_author, u"Ada Quill"_s);
    // Chapters are made from the ticked sections in list order: 1, 3 and 4.
    EXPECT_EQ(chapterTitles(book), (QStringList {u"Contents"_s, u"The Owl"_s, u"The Moon"_s}));
    // The chapter's text file holds the section title line, then its text, with CRLF line endings.
    EXPECT_EQ(fileBytes(book.chapters[2].ch_input_txt), QByteArray("The Moon\r\nRound moon,\r\nover me.\r\n"));
    // Each chapter records the file it was imported from.
    EXPECT_EQ(book.chapters[2].ch_input_url, path);
    // The new book is in the tree, selected, and current.
    EXPECT_EQ(document->currentBookIndex(), 1);
    ASSERT_TRUE(tree->currentIndex().isValid());
    EXPECT_EQ(tree->currentIndex().data().toString(), u"Owl and Moon"_s);
    // The new book's item has one child for each of the three chapters.
    EXPECT_EQ(tree->model()->rowCount(tree->currentIndex()), 3);
    // No message was shown during the whole import.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
}

TEST_F(ImportBookDialogTest, TheLibrarysOwnTextAndCaptionsCanBeBroughtBack)
{
    const QString path = writeBook(u"pg1342-images.html"_s, libraryHtmlBook());
    QPointer<ImportBookDialog> dialog = openFromMenu(path);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleEdit()->text(), u"Pride and Prejudice"_s);
    EXPECT_EQ(dialog->authorEdit()->text(), u"Jane Austen"_s);
    EXPECT_EQ(listedSections(*dialog), importerSections(path));
    QTreeWidget* list = dialog->sectionList();
    ASSERT_EQ(list->topLevelItemCount(), 6);
    // The e-text library's own header and licence are listed as sections of their own, first and
    // last.
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"library header"_s);
    EXPECT_EQ(list->topLevelItem(5)->text(0), u"licence"_s);
    EXPECT_EQ(list->topLevelItem(5)->text(2), u"the e-text library's own text"_s);

    // Captions come back with a new reading; the licence with its tick.
    ASSERT_FALSE(dialog->captionsBox()->isChecked());
    dialog->captionsBox()->setChecked(true);
    EXPECT_TRUE(dialog->isReading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isReading(); }, 10000));
    // Section 3's text now begins with a line the reading without captions did not give.
    EXPECT_TRUE(dialog->book().sections[3].text.startsWith(u"I hope Mr. Bingley will like it.\n"_s));
    // The licence is not kept by default, so it is ticked by hand. The header stays unticked and
    // does not become a chapter.
    dialog->sectionList()->topLevelItem(5)->setCheckState(0, Qt::Checked);
    dialog->importButton()->click();
    flushDeletes();
    ASSERT_EQ(document->library().books.size(), 2u);
    const Book& book = document->library().books[1];
    EXPECT_EQ(chapterTitles(book),
        (QStringList {u"CHAPTER I. A Neighbour Arrives"_s, u"CHAPTER II."_s, u"CHAPTER III."_s, u"licence"_s}));
    // Chapter 0's saved text keeps a bracketed line that the captions option brought back.
    EXPECT_TRUE(fileBytes(book.chapters[0].ch_input_txt).contains("[Copyright 1894 by George Allen.]"));
    EXPECT_TRUE(fileBytes(book.chapters[3].ch_input_txt).startsWith("*** END OF THE PROJECT GUTENBERG EBOOK"));
}

TEST_F(ImportBookDialogTest, RefusedFilesShowTheImportersMessageAndChangeNothing)
{
    // With write false, no file is created, and the path points into a folder that does not exist.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool write;
    } cases[] = {
        {"plain.epub", "just some words", true},
        {"empty.html", "  \n", true},
        {"broken.epub", QByteArray("PK\x03\x04 not really a zip archive"), true},
        {"no-container.epub", makeZip({{u"mimetype"_s, "application/epub+zip"}}), true},
        {"blank.html", "<html><body><img src=\"a.png\"></body></html>", true},
        {"gone.epub", {}, false},
    };
    // The data file's bytes and the book folder's file list are taken before any attempt, so they
    // can be compared after all six.
    const QByteArray dataFile = fileBytes(document->dataFilePath());
    const QStringList booksFolder = QDir(document->bookFolder()).entryList(QDir::Files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.write ? writeBook(QString::fromLatin1(c.name), c.bytes) : u"/nowhere/gone.epub"_s;
        // The expected message comes from the importer itself. The assertion that it is non-empty
        // makes sure every case really is refused.
        const QString expected = BookImporter::importFile(path).error;
        ASSERT_FALSE(expected.isEmpty());
        // Records are cleared, so texts() holds only the message from this case.
        prompt.records.clear();
        prompt.queuePath(path);
        frame->action(Command::ImportBook)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.texts().isEmpty(); }, 10000));
        EXPECT_EQ(prompt.texts(), QStringList {expected});
        flushDeletes();
        // A refused file leaves no dialog behind.
        EXPECT_EQ(frame->findChild<ImportBookDialog*>(), nullptr);
    }
    EXPECT_EQ(fileBytes(document->dataFilePath()), dataFile);
    EXPECT_EQ(document->library().books.size(), 1u);
    EXPECT_EQ(QDir(document->bookFolder()).entryList(QDir::Files), booksFolder);
}

TEST_F(ImportBookDialogTest, MenuToolbarAndBookPageOpenIt)
{
    const QString path = writeBook(u"page.html"_s, htmlBook());
    QAction* action = frame->action(Command::ImportBook);
    ASSERT_NE(action, nullptr);
    // The menu text carries an accelerator and a trailing ellipsis (U+2026).
    EXPECT_EQ(action->text(), u"&Import Book\u2026"_s);
    // The first menu in the menu bar is taken as the File menu.
    QMenu* fileMenu = frame->mainMenuBar()->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_TRUE(fileMenu->actions().contains(action));
    auto* toolButton = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(action));
    ASSERT_NE(toolButton, nullptr);
    // The tool button's accessible name has no ellipsis, while the Book page button's name does.
    EXPECT_EQ(toolButton->accessibleName(), u"Import Book"_s);
    EXPECT_FALSE(toolButton->icon().isNull());

    // The Book page shows once a book is current; its button works whatever the book.
    document->setCurrent(0, -1);
    BookPage* bookPage = right->sheet()->pageBook();
    ASSERT_NE(bookPage, nullptr);
    EXPECT_EQ(bookPage->importBookButton()->accessibleName(), u"Import Book\u2026"_s);

    // Each of the three triggers must open the same preview of the same file.
    const std::function<void()> triggers[] = {
        [&] { action->trigger(); },
        [&] { toolButton->click(); },
        [&] { bookPage->importBookButton()->click(); },
    };
    for (const auto& trigger : triggers) {
        QPointer<ImportBookDialog> dialog = openOn(path, trigger);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleEdit()->text(), u"The Long Page"_s);
        EXPECT_EQ(dialog->sectionList()->topLevelItemCount(), 4);
        // Rejecting the dialog imports nothing, so after all three triggers the library still has
        // one book.
        dialog->reject();
        flushDeletes();
        EXPECT_TRUE(dialog.isNull());
    }
    EXPECT_EQ(document->library().books.size(), 1u);
}

} // namespace
