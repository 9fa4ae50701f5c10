#include "cli/commands/ExportRunner.h"

#include "base/TerminationWatcher.h"

#include <QEventLoop>
#include <QTextStream>

#include <thread>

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
                if (percent / 10 == shown / 10)
                    return;
                shown = percent;
                err << tr("export: %1%").arg(percent) << '\n';
                err.flush();
            });
        });
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}
