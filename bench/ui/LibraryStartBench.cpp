// The desktop program's start with a given library data file, offscreen: the
// document reads the file and the library tree and the pages show it, as
// when the program starts. Prints wall and processor milliseconds and the
// peak memory of the process.
//
// Usage: bench_library_start DATA_FILE

#include "cli/common/ConsolePrompt.h"
#include "gui/library/LibraryTree.h"
#include "gui/library/PageView.h"
#include "gui/shell/MainWindow.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

double processorMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_library_start DATA_FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    // Never the user's own profile.
    qputenv("XDG_CONFIG_HOME", folder.filePath(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder.filePath(u"data"_s).toLocal8Bit());
    QApplication application(argc, argv);
    const QString dataFile = QString::fromLocal8Bit(argv[1]);

    QTextStream err(stderr);
    ConsolePrompt prompt(err);
    QElapsedTimer wall;
    wall.start();
    const double start = processorMs();
    Document document(prompt, nullptr, DocumentPaths {dataFile, folder.filePath(u"quill.cnf"_s)});
    reportDocumentProblemsTo(document, prompt);
    MainWindow frame(document);
    auto* tree = new LibraryTree(document);
    auto* right = new PageView(document);
    frame.setPanes(tree, right);
    tree->onInitialUpdate();
    right->onInitialUpdate();
    frame.show();
    QCoreApplication::processEvents();
    const double spent = processorMs() - start;
    const qint64 elapsed = wall.elapsed();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const qsizetype chapters = document.library().totalChapterCount();
    std::printf("%lld %.0f %.1f %lld\n", static_cast<long long>(elapsed), spent, double(usage.ru_maxrss) / 1024.0,
        static_cast<long long>(chapters));
    // Nothing changed: the document is not written back at exit.
    std::fflush(stdout);
    std::_Exit(0);
}
