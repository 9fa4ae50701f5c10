#pragma once

#include <QCoreApplication>
#include <QEvent>

// Delivers every event posted so far (queued calls, zero timers, deletions)
// and those they post in turn: afterwards, whatever was queued has happened.
// A test that shows that something does NOT happen runs this, once the
// threads that could post have ended, instead of waiting a while.
inline void runPostedEvents()
{
    // A handler may post again; three rounds cover the chains the program has.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
