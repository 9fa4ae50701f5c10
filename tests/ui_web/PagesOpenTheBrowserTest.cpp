/*
 * Checks that the Book page's batch import button and the Chapter page's web import button each
 * open a WebImporter dialog on the default start page. A ModalWatcher records the dialog's address
 * and rejects it at once, so the test never has to work the browser. The book test also checks
 * that cancelling adds no chapter. The chapter test checks that one temporary file appears in the
 * document's default folder.
 */
#include "gui/library/BookPage.h"
#include "gui/library/ChapterPage.h"
#include "ui/PageTestSupport.h"
#include "webimport/WebImportSettings.h"
#include "webimport/WebImporter.h"

#include <QDir>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The Book and the Chapter page open the import browser on its start page.
using PagesOpenTheBrowserTest = PageFixture;

TEST_F(PagesOpenTheBrowserTest, BookBatchImportFromWebOpensTheStartPageWithoutATargetFile)
{
    makeBook({u"One."_s});
    QString address;
    bool seen = false;
    {
        // The watcher sits in its own block, so it is gone before the checks below run.
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* importer = qobject_cast<WebImporter*>(modal)) {
                seen = true;
                address = importer->address();
                importer->reject();
            }
        });
        bookPage().batchImportButton()->click();
        // The wait lets the dialog appear and the watcher reject it; `seen` is set only when a
        // WebImporter shows up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 20000));
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(address, defaultImportStartPage());
    // The book was made with one chapter, and the rejected import leaves it at one.
    EXPECT_EQ(document->library().books.at(0).chapters.size(), 1u);
}

TEST_F(PagesOpenTheBrowserTest, ChapterImportFromWebOpensTheStartPageWithAFreshTemporaryFile)
{
    // The default folder must exist before the click, because the test then counts the KEL*.tmp
    // files in it.
    QDir().mkpath(folderPath(u"defaults"_s));
    document->setDefaultFolder(folderPath(u"defaults"_s));
    makeBook({u"A tale."_s});
    // The chapter's input file name is blank before the import.
    chapter(0).ch_input_txt = u"  "_s;
    ChapterPage& page = showChapter(0);
    QString address;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* importer = qobject_cast<WebImporter*>(modal)) {
            address = importer->address();
            importer->reject();
        }
    });
    page.importWebButton()->click();
    // The dialog opens without a nested event loop: the click returns at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !address.isEmpty(); }, 20000));
    EXPECT_EQ(address, defaultImportStartPage());
    const QStringList temporary = QDir(folderPath(u"defaults"_s)).entryList({u"KEL*.tmp"_s}, QDir::Files);
    // Exactly one matching file is expected: a leftover from another run would make the count
    // wrong.
    EXPECT_EQ(temporary.size(), 1);
}

} // namespace
