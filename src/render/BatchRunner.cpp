/*
 * Runs a batch as timer-paced steps: start() arms the single-shot timer, runStep() calls the step,
 * and the job's end (stepFinished()) or a step that starts nothing leads to scheduleNext(), which
 * rearms the timer or finishes.
 */
#include "render/BatchRunner.h"

#include <utility>

BatchRunner::BatchRunner(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &BatchRunner::runStep);
}

bool BatchRunner::start(int count, Step step, Filter filter)
{
    if (m_running || count <= 0 || !step)
        return false;
    m_count = count;
    m_filter = std::move(filter);
    // The filter has to be in place before nextAccepted() asks it; when no chapter is accepted it
    // is cleared again and nothing starts.
    const int first = nextAccepted(-1);
    if (first < 0) {
        m_filter = {};
        return false;
    }
    m_step = std::move(step);
    m_running = true;
    m_cancelled = false;
    m_awaitingJob = false;
    m_steps = 0;
    m_stepIndex = -1;
    m_next = first;
    emit runningChanged(true);
    m_timer.start();
    return true;
}

int BatchRunner::nextAccepted(int index) const
{
    for (int candidate = index + 1; candidate < m_count; ++candidate) {
        if (!m_filter || m_filter(candidate))
            return candidate;
    }
    return -1;
}

void BatchRunner::scheduleNext()
{
    // A cancelled batch ends here without searching for another chapter.
    m_next = m_cancelled ? -1 : nextAccepted(m_stepIndex);
    if (m_next < 0) {
        finish();
        return;
    }
    m_timer.start();
}

void BatchRunner::runStep()
{
    if (!m_running)
        return;
    if (m_cancelled) {
        finish();
        return;
    }
    m_stepIndex = m_next;
    ++m_steps;
    // Set before calling the step so that a stepFinished() from inside the step is accepted, and
    // so that runStep() can tell afterwards whether the batch already moved on.
    m_awaitingJob = true;
    // Copied: the step may end the batch and start another one.
    const Step step = m_step;
    const bool started = step(m_stepIndex);
    // A job that ended before the step returned has already moved the batch on.
    if (!started && m_awaitingJob) {
        m_awaitingJob = false;
        scheduleNext();
    }
}

void BatchRunner::stepFinished(bool completed)
{
    if (!m_running || !m_awaitingJob)
        return;
    m_awaitingJob = false;
    if (!completed)
        m_cancelled = true;
    scheduleNext();
}

void BatchRunner::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    // During a job, stepFinished() later sees m_cancelled and reaches finish() through
    // scheduleNext().
    if (!m_awaitingJob)
        finish();
}

void BatchRunner::finish()
{
    m_timer.stop();
    m_running = false;
    m_awaitingJob = false;
    m_step = {};
    m_filter = {};
    emit runningChanged(false);
    emit finished(m_steps, m_cancelled);
}
