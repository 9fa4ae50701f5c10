#pragma once

#include "audio/AudioFormat.h"
#include "audio/SpeechEvent.h"

#include <QtGlobal>

#include <functional>

// Where spoken audio goes: the audio device or a WAV file. The speech thread is
// the only writer; events placed in the stream reach their sink once the audio
// before them has been heard (device) or written (file).
class AudioStream
{
public:
    virtual ~AudioStream() = default;

    virtual AudioFormat format() const = 0;

    // Appends interleaved frames. A device stream blocks while its buffer is
    // full; false when `aborted` turns true meanwhile or the write failed.
    virtual bool write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted) = 0;

    // Places `event` at frame `event.streamFrame`; `sink` receives it when reached.
    virtual void addEvent(const SpeechEvent& event, SpeechEventSink& sink) = 0;

    // Frames written so far.
    virtual quint64 framesWritten() const = 0;

    // Drops audio and events not yet heard. A file keeps what it holds.
    virtual void purge() = 0;

    // The request writing into this stream was not spoken in full (refused,
    // failed or cut off). A file is then incomplete; a device has nothing to do.
    virtual void markIncomplete() { }

protected:
    AudioStream() = default;
    AudioStream(const AudioStream&) = default;
    AudioStream& operator=(const AudioStream&) = default;
};
