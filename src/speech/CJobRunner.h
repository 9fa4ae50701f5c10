#pragma once

#include "speech/CAudioFileJob.h"

#include <QtGlobal>

#include <thread>

class CJobChannel;
class CSpeechService;

// Runs jobs on worker threads, one at a time: a job started while the worker of
// a previous (cancelled) job is still finishing waits for it first. A job
// reports through its channel only and watches the channel's cancel token; the
// runner deletes the channel on the user-interface thread after the worker's
// last report. Called on the user-interface thread.
class CJobRunner final
{
    Q_DISABLE_COPY_MOVE(CJobRunner)

public:
    CJobRunner() = default;
    ~CJobRunner();

    // Renders `params` into its audio file (CAudioFileJob); the cancel token is
    // the channel's.
    void startCreateAudioFile(CJobChannel* channel, CAudioJobParams params);
    // Waits until `service` has spoken what is queued (reading aloud).
    void startReadAloud(CJobChannel* channel, CSpeechService* service);
    // Waits until no worker runs.
    void wait();

private:
    template <typename Work> void launch(CJobChannel* channel, Work work);

    std::thread m_last;
};
