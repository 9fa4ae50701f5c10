// Screenshots of the main window with a sample library: a book selected, a
// chapter selected, the tree's context menu open. Runs only when
// QUILL_SCREENSHOT_DIR names the folder to write them to.

#include "ViewTestSupport.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>

#include <gtest/gtest.h>

// GCC warns of a null dereference inside QList when it inlines the item
// lookups below in the optimised build; every pointer is checked first.
#pragma GCC diagnostic ignored "-Wnull-dereference"

using namespace Qt::StringLiterals;

namespace {

bool saveImage(const QImage& image, const QString& path)
{
    // QSaveFile writes to a temporary file and commit() puts it in place, so an image that fails
    // to encode leaves no partial PNG, and commit is reached only after a successful save.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// A few books with chapters, their text files and the figures of a past rendering.
std::vector<Book> sampleLibrary(const QString& folder)
{
    struct Sample
    {
        QString title;
        QString author;
        QStringList chapters;
    };
    const Sample samples[] = {
        {u"The Time Machine"_s, u"H. G. Wells"_s,
            {u"Introduction"_s, u"The Time Traveller"_s, u"The Machine"_s, u"The Golden Age"_s, u"The Morlocks"_s}},
        {u"Pride and Prejudice"_s, u"Jane Austen"_s, {u"Chapter 1"_s, u"Chapter 2"_s, u"Chapter 3"_s}},
        {u"Moby Dick"_s, u"Herman Melville"_s, {u"Loomings"_s, u"The Carpet-Bag"_s}},
    };
    std::vector<Book> books;
    // Book numbers start at 1, while chapter positions start at 0.
    int bookNumber = 0;
    for (const Sample& sample : samples) {
        ++bookNumber;
        Book book;
        book.bk_title = sample.title;
        book.bk_author = sample.author;
        book.bk_dir = folder;
        book.chNamePrefix = u"Chapter_"_s;
        int position = 0;
        for (const QString& title : sample.chapters) {
            Chapter chapter;
            chapter.ch_title = title;
            // The chapter's text file is named from book and chapter titles, such as "Moby Dick -
            // Loomings.txt".
            chapter.ch_input_txt = folder + u"/"_s + sample.title + u" - "_s + title + u".txt"_s;
            // The audio file names use the 1-based book number and the 0-based chapter position,
            // such as Book_1Chapter_0.wav for the first chapter.
            chapter.ch_output_file = folder + u"/Book_%1Chapter_%2.wav"_s.arg(bookNumber).arg(position);
            chapter.ch_output_format = u"wave"_s;
            chapter.ch_voice_name = u"English (Great Britain)"_s;
            chapter.ch_voice_quality = u"22kHz 16 Bit Mono"_s;
            chapter.ch_voice_speed = u"0"_s;
            chapter.ch_voice_vol = u"100"_s;
            // Only the first two chapters of each book get the figures of a past rendering; the
            // rest show none.
            if (position < 2) {
                // English grouping gives "8,192" for position 0 and 8192 + 1733 = "9,925" for
                // position 1; the audio size runs 2,457,600 then 2,647,600.
                chapter.ch_stat_sz_txt = QLocale(QLocale::English).toString(8192 + 1733 * position);
                chapter.ch_stat_sz_wav = QLocale(QLocale::English).toString(2457600 + 190000 * position);
                chapter.ch_stat_time_wav = u"3/12/26 10:%1:07"_s.arg(12 + position);
                // The rendering time is 41 seconds for position 0 and 48 for position 1.
                chapter.ch_stat_ttc_wav = u"0Day,00 hr,00mm,%1s"_s.arg(41 + 7 * position);
            }
            // The text file is written with CRLF line ends; a failed open or commit only leaves
            // that chapter without its file.
            QSaveFile text(chapter.ch_input_txt);
            if (text.open(QIODevice::WriteOnly)) {
                text.write(u"%1\r\n\r\n%2, by %3.\r\n\r\nThe text of this chapter is spoken by the voice "
                           "chosen below, and can be rendered into a WAV or MP3 file with Generate Audio."_s
                               .arg(title, sample.title, sample.author)
                               .toUtf8());
                (void)text.commit();
            }
            book.chapters.push_back(chapter);
            ++position;
        }
        books.push_back(book);
    }
    return books;
}

TEST(ViewScreenshots, BookChapterAndContextMenu)
{
    // The test runs only when a folder is named, so an ordinary test run skips it.
    const QString folder = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUILL_SCREENSHOT_DIR names the folder for the screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));

    ViewFixture fixture;
    // The library folder goes under the data folder named by XDG_DATA_HOME.
    const QString books = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"AudioBooks"_s);
    ASSERT_TRUE(QDir().mkpath(books));
    // writeLibrary writes the books and then clears them, so the panes load the library from the
    // data file as the program does.
    fixture.writeLibrary(sampleLibrary(books));

    MainWindow frame(*fixture.document);
    auto* tree = new LibraryTree(*fixture.document);
    auto* right = new PageView(*fixture.document);
    // The tree needs the context actions before a right-click can open its menu.
    tree->setContextActions(frame.mainActions().contextMenuActions());
    frame.setPanes(tree, right);
    // The first updates fill the tree and the page from the document.
    tree->onInitialUpdate();
    right->onInitialUpdate();
    frame.resize(1180, 760);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    const LibraryModel& model = *tree->libraryModel();
    ASSERT_TRUE(model.rootIndex().isValid());
    tree->setFocus();
    tree->setCurrentIndex(model.bookIndex(0));
    // The pause gives the page time to show the selected book before the grab.
    QTest::qWait(100);
    EXPECT_TRUE(saveImage(frame.grab().toImage(), folder + u"/library-book.png"_s));

    // The book is expanded so its second chapter has a visible row to select.
    tree->expand(model.bookIndex(0));
    tree->setCurrentIndex(model.chapterIndex(0, 1));
    QTest::qWait(100);
    EXPECT_TRUE(saveImage(frame.grab().toImage(), folder + u"/library-chapter.png"_s));

    // The context menu is a window of its own: paint it over the main window where it opened.
    const QRect itemRect = tree->visualRect(model.bookIndex(1));
    // The click lands 10 pixels right of the centre of the second book's row.
    const QPoint at = tree->viewport()->mapToGlobal(itemRect.center() + QPoint(10, 0));
    QContextMenuEvent request(QContextMenuEvent::Mouse, tree->viewport()->mapFromGlobal(at), at);
    QCoreApplication::sendEvent(tree->viewport(), &request);
    // The menu opens as a separate window, so the test waits for it.
    QTest::qWait(150);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QImage shot = frame.grab().toImage();
    {
        QPainter painter(&shot);
        // The menu's corner is mapped into the frame's coordinates and scaled by the device pixel
        // ratio, because the grabbed image is measured in device pixels.
        const QPoint corner = frame.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))) * shot.devicePixelRatio();
        painter.drawImage(corner, menu->grab().toImage());
    }
    EXPECT_TRUE(saveImage(shot, folder + u"/library-context-menu.png"_s));
    // Closing the popup keeps it from outliving the frame.
    menu->close();
}

} // namespace
