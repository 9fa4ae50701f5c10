/*
 * Chains worker threads so that each new job's thread first joins the one before it, keeping jobs
 * one at a time without blocking the caller; the destructor's wait() joins the last thread, which
 * has joined all earlier ones.
 */
#include "render/JobRunner.h"

#include "render/JobChannel.h"
#include "synthesis/SpeechService.h"

#include <chrono>

JobRunner::~JobRunner()
{
    wait();
}

void JobRunner::wait()
{
    if (m_last.joinable())
        m_last.join();
}

template <typename Work> void JobRunner::launch(JobChannel* channel, Work work)
{
    std::thread previous = std::move(m_last);
    m_last = std::thread(
        [previous = std::move(previous), channel, stop = channel->stopToken(), work = std::move(work)]() mutable {
            // Joining here rather than in launch() keeps the user-interface thread from blocking
            // on a cancelled job that is still finishing.
            if (previous.joinable())
                previous.join();
            work(*channel, stop);
            // The last the worker does with the channel: one posted call that
            // deletes it on the user-interface thread, after the reports posted
            // before it.
            QMetaObject::invokeMethod(
                channel, [channel] { delete channel; }, Qt::QueuedConnection);
        });
}

void JobRunner::startCreateAudioFile(JobChannel* channel, AudioJobParams params)
{
    // The job watches the channel's token, so the channel's cancel() stops this render.
    params.stop = channel->stopToken();
    launch(channel, [params = std::move(params)](JobChannel& jobChannel, const std::stop_token&) {
        AudioFileJob::run(params, jobChannel);
    });
}

void JobRunner::startReadAloud(JobChannel* channel, SpeechService* service)
{
    launch(channel, [service](JobChannel& jobChannel, const std::stop_token& stop) {
        if (!stop.stop_requested())
            emit jobChannel.progress(10);
        if (service != nullptr)
            service->waitUntilDone();
        // A cancelled read-aloud sends neither 100 nor closeDialog.
        if (stop.stop_requested())
            return;
        emit jobChannel.progress(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!stop.stop_requested())
            emit jobChannel.closeDialog();
    });
}
