#pragma once

#include "app/IPrompt.h"
#include "library/CVelStats.h"

#include <QObject>
#include <QString>

// How a worker talks to the user-interface thread: it emits these signals from
// its own thread and they arrive queued. Made on the user-interface thread for
// one job; the worker emits done() last and never touches it afterwards.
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
    void done();
};
