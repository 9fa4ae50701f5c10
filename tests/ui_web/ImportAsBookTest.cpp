/*
 * Serves a windows-1252 page, opens it in the web importer with Import As Book offered, and checks
 * that the dialog reads the page's title and sections. Importing adds a second book whose chapters
 * keep the page's URL and the accented text as UTF-8, and the importer then closes itself.
 */
#include "ui/ImportBookFixture.h"

#include "webimport/TestHttpServer.h"
#include "webimport/WebBrowser.h"
#include "webimport/WebImporter.h"

namespace {

TEST_F(ImportBookDialogTest, ImportAsBookTakesThePageOnShow)
{
    // A page in a Windows code page: the browser hands it over as UTF-8.
    QByteArray page = htmlBook();
    page.replace("charset=\"utf-8\"", "charset=\"windows-1252\"");
    // The lone 0xE9 byte is é only when decoded as windows-1252, so the saved text shows whether
    // the declared charset was honoured.
    page.replace("They went home.", "They went home to the caf\xe9.");
    TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.addPage(u"/book.html"_s, page, "text/html; charset=windows-1252");

    auto* importer = new WebImporter(*document, server.url(u"/book.html"_s), {}, frame.get());
    importer->setAttribute(Qt::WA_DeleteOnClose);
    ImportBookDialog::offerFromBrowser(*document, *importer);
    // With WA_DeleteOnClose the importer deletes itself on close, and this QPointer turns null,
    // which the later wait relies on.
    QPointer<WebImporter> browser = importer;
    importer->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return importer->browser()->document().has_value(); }, 30000));
    importer->findChild<QPushButton*>(u"importBookButton"_s)->click();
    QPointer<ImportBookDialog> dialog;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* found = importer->findChild<ImportBookDialog*>();
            dialog = found;
            // Fields are checked only after the dialog stops reading the page.
            return found && !found->isReading();
        },
        10000));
    EXPECT_EQ(dialog->titleEdit()->text(), u"The Long Page"_s);
    EXPECT_EQ(listedSections(*dialog).mid(1),
        (QStringList {u"CHAPTER I. ARRIVAL / 15"_s, u"CHAPTER II. DEPARTURE / 8"_s,
            u"CHAPTER III. RETURN / 6"_s})); // the footnote is a note, not text
    dialog->importButton()->click();
    // The browser closes once the book is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.isNull(); }, 5000));

    // The fixture's book plus the imported one.
    ASSERT_EQ(document->library().books.size(), 2u);
    const Book& book = document->library().books[1];
    EXPECT_EQ(chapterTitles(book),
        (QStringList {u"CHAPTER I. ARRIVAL"_s, u"CHAPTER II. DEPARTURE"_s, u"CHAPTER III. RETURN"_s}));
    EXPECT_EQ(book.chapters[0].ch_input_url, server.url(u"/book.html"_s));
    EXPECT_TRUE(QString::fromUtf8(fileBytes(book.chapters[0].ch_input_txt)).contains(u"to the caf\u00e9."_s));
    EXPECT_EQ(tree->currentIndex().data().toString(), u"The Long Page"_s);
}

} // namespace
