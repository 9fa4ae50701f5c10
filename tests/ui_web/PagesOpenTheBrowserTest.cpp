#include "ui/CPageBook.h"
#include "ui/CPageChapter.h"
#include "ui/PageTestSupport.h"
#include "webimport/CWebImporter.h"
#include "webimport/WebImportSettings.h"

#include <QDir>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The Book and the Chapter page open the import browser on its start page.
using PagesOpenTheBrowserTest = PageFixture;

TEST_F(PagesOpenTheBrowserTest, BookBatchImportFromWebOpensTheStartPageWithoutATargetFile)
{
    MakeBook({u"One."_s});
    QString address;
    bool seen = false;
    {
        CModalWatcher watcher([&](QWidget* modal) {
            if (auto* importer = qobject_cast<CWebImporter*>(modal)) {
                seen = true;
                address = importer->Address();
                importer->reject();
            }
        });
        BookPage().BatchImportButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 20000));
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(address, DefaultImportStartPage());
    EXPECT_EQ(document->Library().books.at(0).chapters.size(), 1u);
}

TEST_F(PagesOpenTheBrowserTest, ChapterImportFromWebOpensTheStartPageWithAFreshTemporaryFile)
{
    QDir().mkpath(FolderPath(u"defaults"_s));
    document->SetDefaultFolder(FolderPath(u"defaults"_s));
    MakeBook({u"A tale."_s});
    Chapter(0).ch_input_txt = u"  "_s;
    CPageChapter& page = ShowChapter(0);
    QString address;
    CModalWatcher watcher([&](QWidget* modal) {
        if (auto* importer = qobject_cast<CWebImporter*>(modal)) {
            address = importer->Address();
            importer->reject();
        }
    });
    page.ImportWebButton()->click();
    // The dialog opens without a nested event loop: the click returns at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !address.isEmpty(); }, 20000));
    EXPECT_EQ(address, DefaultImportStartPage());
    const QStringList temporary = QDir(FolderPath(u"defaults"_s)).entryList({u"KEL*.tmp"_s}, QDir::Files);
    EXPECT_EQ(temporary.size(), 1);
}

} // namespace
