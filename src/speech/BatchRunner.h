#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>

struct Library;

// The batch loop over the chapters of the current book ("Batch Create Audio",
// "Read All Chapters"): one job per chapter, in order, 500 ms apart, on the
// user-interface thread. Each step runs one chapter's job and returns when its
// progress dialog has closed; a step whose dialog was cancelled sets the
// batch-cancelled flag, which ends the batch before the next chapter.
class BatchRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BatchRunner)

public:
    using Step = std::function<void(int chapterIndex)>;
    using Filter = std::function<bool(int chapterIndex)>;

    explicit BatchRunner(QObject* parent = nullptr);

    // Runs `step` for each chapter of the library's current book; each step
    // makes its chapter current itself (through the document). Returns the
    // number of steps run; 0 when there is no current book, it has no chapters, or a batch
    // is already running. With a filter, only the chapters it accepts get a
    // step (and a pause before it).
    int run(const Library& library, const Step& step, const Filter& filter = {});

    bool isRunning() const { return m_running; }
    bool batchCancelled() const { return m_cancelled; }
    void setBatchCancelled(bool cancelled) { m_cancelled = cancelled; }

    // The pause before each job (500 ms).
    void setPause(int milliseconds) { m_pauseMs = milliseconds; }

signals:
    // A batch started (true) or ended (false).
    void runningChanged(bool running);

private:
    void pause();

    bool m_running = false;
    bool m_cancelled = false;
    int m_pauseMs = 500;
};
