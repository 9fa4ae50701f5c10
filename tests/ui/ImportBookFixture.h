/*
 * Shared set-up for the Import Book tests. Each test gets a temporary folder with the data and
 * config files, a Document that reports to a RecordingPrompt, and a shown MainWindow whose panes
 * are a LibraryTree and a PageView. Helpers write book files into the folder and open the dialog
 * by answering the chooser with a queued path. Further helpers turn the dialog's list and the
 * importer's result into rows of one form, so tests compare them directly.
 */
#pragma once

// "Import Book…" in the main window over a library of one book: the file
// chooser, the preview (ticks, title, split level), the import into the
// library and the tree, refused files, and "Import As Book" in the import
// browser: the window, and what the tests read back.

#include "ViewTestSupport.h"
#include "bookimport/BookFixtures.h"
#include "bookimport/BookImporter.h"
#include "bookimport/ImportedBook.h"
#include "gui/dialogs/ImportBookDialog.h"
#include "gui/library/BookPage.h"
#include "gui/shell/MainToolBar.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/MenuResources.h"
#include "library/DocumentProblems.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// A file that cannot be opened reads as empty, the same as an empty file.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Column 0 is the section title and column 1 its word count as text. An unticked row gets " (left
// out)", matching importerSections row for row.
inline QStringList listedSections(const ImportBookDialog& dialog)
{
    QStringList rows;
    const QTreeWidget* list = dialog.sectionList();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        rows.append(
            item->text(0) + u" / "_s + item->text(1) + (item->checkState(0) == Qt::Checked ? u""_s : u" (left out)"_s));
    }
    return rows;
}

// The same rows as the importer gives the sections.
inline QStringList importerSections(const QString& path, int level = 0)
{
    // Level 0 is the default, the same level the dialog first reads with.
    BookImportOptions options;
    options.splitLevel = level;
    QStringList rows;
    for (const BookSection& section : BookImporter::importFile(path, options).book.sections)
        rows.append(section.title + u" / "_s + QString::number(section.wordCount)
            + (section.keptByDefault() ? u""_s : u" (left out)"_s));
    return rows;
}

inline QStringList chapterTitles(const Book& book)
{
    QStringList titles;
    for (const Chapter& chapter : book.chapters)
        titles.append(chapter.ch_title);
    return titles;
}

// Fixture for the Import Book tests.
class ImportBookDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The data and config files live in the temporary folder, so each test starts from its own
        // files.
        DocumentPaths paths {m_folder.filePath(u"quill.dat"_s), m_folder.filePath(u"quill.cnf"_s)};
        document = std::make_unique<Document>(prompt, ViewFixture::makeEngine(), paths);
        reportDocumentProblemsTo(*document, prompt);
        // One book is written to the data file and then cleared from memory. The tests rely on
        // exactly one book being there once the panes start, so an import lands at index 1.
        document->library().books = {makeBook(u"Existing"_s, 1)};
        ASSERT_TRUE(document->writeDataFile());
        document->clearLibrary();

        frame = std::make_unique<MainWindow>(*document);
        tree = new LibraryTree(*document);
        right = new PageView(*document);
        frame->setPanes(tree, right);
        // The window is shown and exposed before the panes start, because the tests rely on
        // visibility and item geometry.
        frame->resize(1100, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        tree->onInitialUpdate();
        right->onInitialUpdate();
    }

    void TearDown() override
    {
        // The window holds the document by reference, so it is destroyed first. Deferred deletions
        // run before the document goes.
        frame.reset();
        flushDeletes();
        document.reset();
    }

    QString writeBook(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_folder.filePath(name);
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Answers the file chooser with `path`, runs `trigger` and waits for the
    // dialog to have read the book.
    QPointer<ImportBookDialog> openOn(const QString& path, const std::function<void()>& trigger)
    {
        prompt.queuePath(path);
        trigger();
        QPointer<ImportBookDialog> dialog;
        // Polls for up to 10 s until a dialog exists, is visible and has finished reading. The
        // last dialog found is returned even on timeout, so callers assert on it.
        const bool shown = QTest::qWaitFor(
            [&] {
                auto* found = frame->findChild<ImportBookDialog*>();
                dialog = found;
                return found && found->isVisible() && !found->isReading();
            },
            10000);
        EXPECT_TRUE(shown);
        return dialog;
    }

    QPointer<ImportBookDialog> openFromMenu(const QString& path)
    {
        return openOn(path, [this] { frame->action(Command::ImportBook)->trigger(); });
    }

    // Declared before document, so the document, built with a reference to it, is destroyed first.
    RecordingPrompt prompt;
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> frame;
    LibraryTree* tree = nullptr;
    PageView* right = nullptr;

private:
    // The folder lives as long as the fixture, after TearDown has released the window and the
    // document that use its files.
    QTemporaryDir m_folder;
};
