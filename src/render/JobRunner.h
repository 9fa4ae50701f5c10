#pragma once

#include "render/AudioFileJob.h"

#include <QtGlobal>

#include <thread>

class JobChannel;
class SpeechService;

// Runs jobs on worker threads, one at a time: a job started while the worker of
// a previous (cancelled) job is still finishing waits for it first. A job
// reports through its channel only and watches the channel's cancel token; the
// runner deletes the channel on the user-interface thread after the worker's
// last report. Called on the user-interface thread.
class JobRunner final
{
    Q_DISABLE_COPY_MOVE(JobRunner)

public:
    JobRunner() = default;
    ~JobRunner();

    // Renders `params` into its audio file (AudioFileJob); the cancel token is
    // the channel's.
    void startCreateAudioFile(JobChannel* channel, AudioJobParams params);
    // Waits until `service` has spoken what is queued (reading aloud).
    void startReadAloud(JobChannel* channel, SpeechService* service);
    // Waits until no worker runs.
    void wait();

private:
    template <typename Work> void launch(JobChannel* channel, Work work);

    std::thread m_last;
};
