#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <functional>

// The batch over the chapters of a book ("Batch Create Audio", "Create Changed
// Audio", "Read All Chapters"): one job per chapter, in order, each after a
// pause (500 ms), on the user-interface thread. A small state machine, never a
// loop of its own: start() returns at once, the pause is a timer, and each step
// starts its chapter's job and reports its end through stepFinished(). A job
// that did not complete (the user cancelled it) ends the batch before the next
// chapter, as does cancel().
class BatchRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BatchRunner)

public:
    // Starts the job of the chapter at `index`; false when it started none
    // (the batch then goes on with the next chapter). A step that started a job
    // calls stepFinished() when the job has ended.
    using Step = std::function<bool(int index)>;
    // Whether the chapter at `index` gets a step; asked just before its pause.
    using Filter = std::function<bool(int index)>;

    // A batch cut off by the runner's end says nothing more: whoever heard of
    // it goes with the runner's owner.
    explicit BatchRunner(QObject* parent = nullptr);

    // Starts a batch over chapters 0..count-1 and returns at once. False (and
    // nothing runs) when a batch is already running or no chapter is accepted
    // by the filter.
    bool start(int count, Step step, Filter filter = {});

    // The job of the step at hand has ended; `completed` false ends the batch
    // before the next chapter. Ignored while no step waits for its job.
    void stepFinished(bool completed);
    // Ends the batch before the next chapter: at once in a pause, else when the
    // job at hand ends.
    void cancel();

    bool isRunning() const { return m_running; }
    // Whether the batch that ran last was cancelled.
    bool wasCancelled() const { return m_cancelled; }
    // Steps begun by the batch that runs or ran last.
    int stepCount() const { return m_steps; }
    // The chapter of the step at hand or the one that ran last; -1 before any.
    int currentIndex() const { return m_stepIndex; }

    // The pause before each job (500 ms).
    void setPause(int milliseconds) { m_timer.setInterval(milliseconds); }

signals:
    // A batch started (true) or ended (false).
    void runningChanged(bool running);
    // The batch has ended, after `steps` steps; `cancelled` when it was cut short.
    void finished(int steps, bool cancelled);

private:
    // The next chapter the filter accepts after `index`, or -1.
    int nextAccepted(int index) const;
    // Waits out the pause before the next accepted chapter, or ends the batch.
    void scheduleNext();
    void runStep();
    void finish();

    QTimer m_timer;
    Step m_step;
    Filter m_filter;
    int m_count = 0;
    int m_next = -1; // the chapter the pause is for
    int m_stepIndex = -1;
    int m_steps = 0;
    bool m_running = false;
    bool m_awaitingJob = false;
    bool m_cancelled = false;
};
