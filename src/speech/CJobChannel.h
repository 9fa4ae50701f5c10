#pragma once

#include "app/IPrompt.h"
#include "library/CVelStats.h"

#include <QObject>
#include <QString>

// How a worker talks to the user-interface thread: it emits these signals from
// its own thread and they arrive queued. Made on the user-interface thread for
// one job; deleted on that thread once the worker is done with it.
class CJobChannel final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void progress(int percent);
    void closeDialog();
    void message(const QString& text, const QString& caption, PromptIcon icon);
    void openAddress(const QString& address);
    void statsChanged(const CVelStats& stats);
    // An audio creation ended; `created` is false when the audio file was left as it was.
    void finished(bool created);
};
