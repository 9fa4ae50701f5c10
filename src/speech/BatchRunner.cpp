#include "speech/BatchRunner.h"

#include "library/Library.h"

#include <QEventLoop>
#include <QTimer>

BatchRunner::BatchRunner(QObject* parent)
    : QObject(parent)
{
}

int BatchRunner::run(const Library& library, const Step& step, const Filter& filter)
{
    const Book* book = library.currentBook();
    if (m_running || book == nullptr || book->chapters.empty())
        return 0;
    m_running = true;
    m_cancelled = false;
    emit runningChanged(true);
    // The count is read once: the library is reloaded (and the book replaced)
    // when a job's statistics are saved.
    const int count = int(book->chapters.size());
    int steps = 0;
    for (int index = 0; index < count; ++index) {
        // A cancelled batch leaves the chapter it stopped at current, as it is on show.
        if (m_cancelled)
            break;
        if (filter && !filter(index))
            continue;
        pause();
        step(index);
        ++steps;
    }
    m_running = false;
    emit runningChanged(false);
    return steps;
}

void BatchRunner::pause()
{
    // The window stays responsive while the batch waits.
    QEventLoop loop;
    QTimer::singleShot(m_pauseMs, &loop, &QEventLoop::quit);
    loop.exec();
}
