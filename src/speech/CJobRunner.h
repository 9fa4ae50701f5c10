#pragma once

#include <QtGlobal>

#include <thread>

class CJobChannel;
class CVelVoice;

// Starts the engine's jobs on worker threads, one at a time: a job started
// while the worker of a previous (cancelled) job is still finishing waits for
// it first. Reports reach the job's own progress dialog through queued
// signals; a report after Cancel, or into a dialog that is gone, is dropped.
class CJobRunner final
{
    Q_DISABLE_COPY_MOVE(CJobRunner)

public:
    explicit CJobRunner(CVelVoice& engine);
    ~CJobRunner();

    void StartCreateAudioFile();
    void StartReadAloud();
    // Waits until no worker runs.
    void Wait();

private:
    CJobChannel* MakeChannel();
    template <typename Work> void Launch(CJobChannel* channel, Work work);

    CVelVoice& m_engine;
    std::thread m_last;
};
