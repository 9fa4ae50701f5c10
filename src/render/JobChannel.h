#pragma once

#include "base/Prompt.h"
#include "library/RenderStatistics.h"

#include <QObject>
#include <QString>

#include <stop_token>

// One job, as the user-interface thread sees it: the worker emits these signals
// from its own thread and they arrive queued. The channel also holds the job's
// own cancel token: Cancel (called by the job's owner on the user-interface
// thread) stops this job and no other, and nothing ever clears it. Made on the
// user-interface thread for one job; deleted on that thread once the worker is
// done with it.
class JobChannel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JobChannel)

public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const;
    // What the worker watches.
    std::stop_token stopToken() const;

signals:
    void progress(int percent);
    void closeDialog();
    void message(const QString& text, const QString& caption, PromptIcon icon);
    void openAddress(const QString& address);
    void statsChanged(const RenderStatistics& stats);
    // An audio creation ended; `created` is false when the audio file was left as it was.
    void finished(bool created);

private:
    std::stop_source m_stop;
};
