#include "speech/CBatchRunner.h"

#include "library/CLibrary.h"

#include <QEventLoop>
#include <QTimer>

CBatchRunner::CBatchRunner(QObject* parent)
    : QObject(parent)
{
}

int CBatchRunner::Run(CLibrary& library, const Step& step, const Filter& filter)
{
    const CBook* book = library.CurrentBook();
    if (m_running || book == nullptr || book->chapters.empty())
        return 0;
    m_running = true;
    m_cancelled = false;
    // The count is read once: the library is reloaded (and the book replaced)
    // when a job's statistics are saved.
    const int count = int(book->chapters.size());
    int steps = 0;
    for (int index = 0; index < count; ++index) {
        library.currentChapter = index;
        if (m_cancelled)
            break;
        if (filter && !filter(index))
            continue;
        Pause();
        step(index);
        ++steps;
    }
    m_running = false;
    return steps;
}

void CBatchRunner::Pause()
{
    // The window stays responsive while the batch waits.
    QEventLoop loop;
    QTimer::singleShot(m_pauseMs, &loop, &QEventLoop::quit);
    loop.exec();
}
