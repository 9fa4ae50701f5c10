// The main window with both views over a library of 1,000 books of 20
// chapters each (a 16 MB data file), offscreen: the processor time of "New
// Chapter" and "Save" (each including the save of the data file and every
// view's update), of showing a chapter picked in the tree, and of importing web pages into a book as "Import All
// Pages" does once a page has loaded, for a growing number of pages. Beside
// them, the plain work of writing the data file once. Prints the median of
// several runs in milliseconds of processor time.
//
// Usage: bench_main_window [BOOKS [CHAPTERS [PAGES]]]   (PAGES: the largest import, 255)

#include "cli/common/ConsolePrompt.h"
#include "gui/library/LibraryTree.h"
#include "gui/library/PageView.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryDataFile.h"
#include "library/LibraryModel.h"
#include "webimport/PageImport.h"

#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double ProcessorMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Median processor milliseconds of `runs` runs of `work`, the events it posted included.
double Median(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double start = ProcessorMs();
        work();
        Settle();
        times.push_back(ProcessorMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Library makeLibrary(int books, int chapters, const QString& folder)
{
    Library library;
    for (int b = 0; b < books; ++b) {
        Book book {u"Book_%1"_s.arg(b + 1), u"Reader"_s, folder, u"Book_%1_Chapter_"_s.arg(b + 1), {}};
        for (int c = 0; c < chapters; ++c) {
            Chapter chapter;
            chapter.ch_title = u"Book_%1_Chapter_%2"_s.arg(b + 1).arg(c);
            chapter.ch_voice_name = u"English (Great Britain)"_s;
            chapter.ch_voice_quality = u"22kHz 16 Bit Mono"_s;
            chapter.ch_voice_speed = u"0"_s;
            chapter.ch_voice_vol = u"100"_s;
            chapter.ch_input_url = u"https://www.example.org/texts/book%1/chapter%2.html"_s.arg(b).arg(c);
            chapter.ch_input_txt = folder + chapter.ch_title + u".txt"_s;
            chapter.ch_output_file = folder + u"Book_%1Chapter_%2.mp3"_s.arg(b + 1).arg(c);
            chapter.ch_output_format = u"mp3"_s;
            chapter.ch_stat_sz_txt = u"48,213"_s;
            chapter.ch_stat_sz_wav = u"12,345,678"_s;
            chapter.ch_stat_sz_mp3 = u"1,234,567"_s;
            chapter.ch_stat_time_wav = u"3/7/05 14:02:09"_s;
            chapter.ch_stat_ttc_wav = u"0Day,00 hr,01mm,05s"_s;
            chapter.ch_stat_time_mp3 = u"3/7/05 14:03:14"_s;
            chapter.ch_stat_ttc_mp3 = u"0Day,00 hr,00mm,31s"_s;
            book.chapters.push_back(chapter);
        }
        library.books.push_back(book);
    }
    return library;
}

bool writeLibrary(const QString& path, Library& library)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && LibraryDataFile::write(file, library) && file.commit();
}

// What the browser hands over for one imported page.
PageSnapshot PageNumber(int page)
{
    PageDocument document;
    document.isHtml = true;
    document.bodyOuterText
        = u"Page %1.\nIt was a dark and stormy night; the rain fell in torrents.\n"_s.arg(page).repeated(40);
    return PageSnapshot {document, u"Page %1"_s.arg(page), u"http://127.0.0.1/manual/page%1.html"_s.arg(page)};
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    // Never the user's own profile or library.
    qputenv("XDG_CONFIG_HOME", folder.filePath(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder.filePath(u"data"_s).toLocal8Bit());
    QApplication application(argc, argv);
    const int books = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int chapters = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const int largest = argc > 3 ? std::max(8, atoi(argv[3])) : 255;

    const QString dataFile = folder.filePath(u"quill.dat"_s);
    const QString booksFolder = folder.filePath(u"books/"_s);
    Library library = makeLibrary(books, chapters, booksFolder);
    const double write = Median(5, [&] { writeLibrary(folder.filePath(u"plain.dat"_s), library); });
    if (!writeLibrary(dataFile, library)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dataFile));
        return 1;
    }

    QTextStream err(stderr);
    ConsolePrompt prompt(err);
    Document document(prompt, nullptr, DocumentPaths {dataFile, folder.filePath(u"quill.cnf"_s)});
    reportDocumentProblemsTo(document, prompt);
    MainWindow frame(document);
    auto* tree = new LibraryTree(document);
    auto* right = new PageView(document);
    tree->setContextActions(frame.mainActions().contextMenuActions());
    frame.setPanes(tree, right);
    const double start = ProcessorMs();
    tree->onInitialUpdate();
    right->onInitialUpdate();
    frame.show();
    Settle();
    const double startUp = ProcessorMs() - start;

    // A chapter of a book in the middle is on show, as after the user picked it.
    document.setCurrent(books / 2, 0);
    Settle();

    std::printf("library of %d books x %d chapters, processor time in ms (median)\n", books, chapters);
    std::printf("  %-44s %9.1f\n", "plain write of the data file", write);
    std::printf("  %-44s %9.1f\n", "start: read the file, fill the views", startUp);
    std::printf("  %-44s %9.1f\n", "New Chapter", Median(7, [&] { frame.action(Command::NewChapter)->trigger(); }));
    std::printf("  %-44s %9.1f\n", "Save", Median(7, [&] { frame.action(Command::SaveData)->trigger(); }));

    // Showing a chapter: a pick of one chapter item, then of its neighbour,
    // as a user going through a book does; the library's size should not matter.
    const LibraryModel& model = *tree->libraryModel();
    int shown = 0;
    std::printf("  %-44s %9.1f\n", "Show a chapter (a pick in the tree)",
        Median(9, [&] { tree->setCurrentIndex(model.chapterIndex(books / 2, shown++ % 2)); }));
    // And a chapter of another book each time, the tree opening that book.
    std::printf("  %-44s %9.1f\n", "Show a chapter of another book",
        Median(9, [&] { tree->setCurrentIndex(model.chapterIndex(shown++ % books, 1)); }));

    // Import All: each page becomes a chapter at the end of the current book.
    int page = 0;
    for (const int pages : {largest / 8, largest / 4, largest / 2, largest}) {
        document.setCurrent(books / 2, -1);
        const double begin = ProcessorMs();
        for (int i = 0; i < pages; ++i) {
            QString file;
            bool importAll = true;
            importPageIntoLibrary(document, PageNumber(page++), file, importAll);
            Settle();
        }
        const double spent = ProcessorMs() - begin;
        std::printf(
            "  %-44s %9.1f  (%.1f a page)\n", qPrintable(u"Import All of %1 pages"_s.arg(pages)), spent, spent / pages);
    }
    return 0;
}
