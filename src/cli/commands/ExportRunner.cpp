/*
 * Renders a book's stale chapters through the shared chapter renderer before an export. It also
 * runs an export job on a worker thread while this thread's event loop prints the job's progress
 * and turns an interrupt into a stop request. Progress reaches the stream only through calls
 * queued onto the loop, so the stream is only ever written from this thread.
 */
#include "cli/commands/ExportRunner.h"

#include "base/TerminationWatcher.h"
#include "cli/commands/RenderCommand.h"
#include "library/Book.h"
#include "library/Document.h"

#include <QEventLoop>
#include <QTextStream>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

bool ExportRunner::renderFirst(Document& doc, Book& book, const std::function<bool(const Chapter&)>& stale,
    const PronunciationRules& rules, int jobs, const QString& notMade, QTextStream& err)
{
    std::vector<int> chapters;
    for (int c = 0; c < int(book.chapters.size()); ++c) {
        if (stale(book.chapters[size_t(c)]))
            chapters.push_back(c);
    }
    if (chapters.empty())
        return true;
    err << tr("Rendering %1 chapter(s) whose audio is missing or out of date.").arg(chapters.size()) << '\n';
    const QStringList failed = RenderCommand::renderChapters(book, chapters, jobs, err, rules);
    // The library is saved even when some chapters failed, so the chapters that rendered keep
    // their statistics. A save failure is reported instead of the failure list.
    if (!doc.writeDataFile()) {
        err << tr("The library data file could not be saved.") << '\n';
        return false;
    }
    if (!failed.isEmpty()) {
        err << tr("Failed: %1").arg(failed.join(u", "_s)) << '\n' << notMade << '\n';
        return false;
    }
    return true;
}

void ExportRunner::run(const Work& work, QTextStream& err)
{
    std::stop_source stop;
    QEventLoop loop;
    const TerminationWatcher watcher;
    QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &loop, [&stop] { stop.request_stop(); });
    int shown = -1;
    std::jthread worker([&] {
        work(stop.get_token(), [&](int percent) {
            // Printed on this thread: the stream is not the worker's.
            QMetaObject::invokeMethod(&loop, [&, percent] {
                // `shown` starts at -1, and -1/10 is 0 in C++, so 0 to 9 percent print nothing.
                // After 30 has been printed, 37 is skipped and 41 is printed.
                if (percent / 10 == shown / 10)
                    return;
                shown = percent;
                err << tr("export: %1%").arg(percent) << '\n';
                err.flush();
            });
        });
        // This is queued after every progress call, so all of those are printed first and the loop
        // stops after them.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}
