#pragma once

#include "speech/CAudioFormat.h"

#include <QElapsedTimer>
#include <QtGlobal>

class CPlaybackStream;
class QAudioSink;
class QIODevice;
class QObject;
class QThread;
class QTimer;

// Feeds a playback stream's audio to the system's default audio device through
// QAudioSink. The sink lives on a thread of its own with an event loop, fed in
// small steps so that the device never holds much more than is being heard.
class CDeviceSink final
{
    Q_DISABLE_COPY_MOVE(CDeviceSink)

public:
    explicit CDeviceSink(CPlaybackStream& stream);
    ~CDeviceSink();

private:
    void start(); // on the sink's thread
    void feed(); // on the sink's thread
    void openSink(CAudioFormat format);
    void closeSink();

    CPlaybackStream& m_stream;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr; // lives on m_thread
    QTimer* m_timer = nullptr;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_io = nullptr;
    CAudioFormat m_format;
    quint64 m_purges = 0;
    QElapsedTimer m_lost; // runs while the device is unusable
};
