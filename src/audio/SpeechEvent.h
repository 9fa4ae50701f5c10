#pragma once

#include <QtGlobal>

// Event ids as the speech service numbers them.
enum class SpeechEventId : int {
    EndInputStream = 2, // a queued text or wave file has been spoken completely
    WordBoundary = 5, // a word is about to be heard
};

// One event of the speech service. Offsets and lengths count UTF-16 units of
// the spoken text, as positions in a Qt text editor do.
struct SpeechEvent
{
    SpeechEventId id = SpeechEventId::WordBoundary;
    quint64 generation = 0; // purge generation of the item that made it
    quint64 itemId = 0; // the Speak call that made it
    qint32 wordPos = 0;
    qint32 wordLen = 0;
    quint64 streamFrame = 0; // position in the output stream, in frames
};

// Receives events when their position in a stream has been reached (heard on
// a device, written to a file). Called on the stream's own thread.
class SpeechEventSink
{
public:
    virtual ~SpeechEventSink() = default;
    virtual void eventReached(const SpeechEvent& event) = 0;

protected:
    SpeechEventSink() = default;
    SpeechEventSink(const SpeechEventSink&) = default;
    SpeechEventSink& operator=(const SpeechEventSink&) = default;
};
