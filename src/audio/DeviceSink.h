#pragma once

#include "audio/AudioFormat.h"

#include <QElapsedTimer>
#include <QtGlobal>

class PlaybackStream;
class QAudioSink;
class QIODevice;
class QObject;
class QThread;
class QTimer;

// Feeds a playback stream's audio to the system's default audio device through
// QAudioSink. The sink lives on a thread of its own with an event loop, fed in
// small steps so that the device never holds much more than is being heard.
class DeviceSink final
{
    Q_DISABLE_COPY_MOVE(DeviceSink)

public:
    explicit DeviceSink(PlaybackStream& stream);
    ~DeviceSink();

private:
    void start(); // on the sink's thread
    void feed(); // on the sink's thread
    void openSink(AudioFormat format);
    void closeSink();

    PlaybackStream& m_stream;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr; // lives on m_thread
    QTimer* m_timer = nullptr;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_io = nullptr;
    AudioFormat m_format;
    quint64 m_purges = 0;
    QElapsedTimer m_lost; // runs while the device is unusable
};
