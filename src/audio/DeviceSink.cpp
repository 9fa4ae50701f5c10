/*
 * Runs a QAudioSink on a QThread of its own. Every 10 ms, that thread's timer moves as many frames
 * from the playback stream as the device has room for. A change of format or of the stream's purge
 * count reopens the sink, which drops what the device held. When the device fails, frames are
 * discarded at real-time pace instead. After each step the stream learns how many taken frames the
 * device still holds, so events are released as their audio is heard.
 */
#include "audio/DeviceSink.h"

#include "audio/PlaybackStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// The device's own buffer, kept short so that a purge is heard at once.
constexpr int kDeviceBufferMilliseconds = 60;
constexpr int kFeedMilliseconds = 10;

} // namespace

DeviceSink::DeviceSink(PlaybackStream& stream)
    : m_stream(stream)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("audio device"));
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    // Blocks until start() has run on the sink's thread, so the sink and timer exist before the
    // constructor returns.
    QMetaObject::invokeMethod(
        m_context, [this] { start(); }, Qt::BlockingQueuedConnection);
}

DeviceSink::~DeviceSink()
{
    // Teardown runs on the sink's thread, where these objects live, and finishes before that
    // thread is quit and joined.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_timer;
            m_timer = nullptr;
            closeSink();
            delete m_context;
            m_context = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void DeviceSink::start()
{
    m_purges = m_stream.purgeCount();
    openSink(m_stream.format());
    m_timer = new QTimer(m_context);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_context, [this] { feed(); });
    m_timer->start(kFeedMilliseconds);
}

void DeviceSink::openSink(AudioFormat format)
{
    closeSink();
    m_format = format;
    QAudioFormat audioFormat;
    audioFormat.setSampleRate(format.sampleRate());
    audioFormat.setChannelCount(format.channels());
    audioFormat.setSampleFormat(QAudioFormat::Int16);
    m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), audioFormat, m_context);
    // Buffer size in bytes: if averageBytesPerSecond is 96000, 60 ms gives 96000 * 60 / 1000 =
    // 5760 bytes.
    m_sink->setBufferSize(format.averageBytesPerSecond() * kDeviceBufferMilliseconds / 1000);
    m_io = m_sink->start();
}

void DeviceSink::closeSink()
{
    if (m_sink == nullptr)
        return;
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    m_io = nullptr;
}

void DeviceSink::feed()
{
    const AudioFormat format = m_stream.format();
    const quint64 purges = m_stream.purgeCount();
    if (format != m_format || purges != m_purges || m_io == nullptr) {
        // A purge drops what the device still holds; a new format needs a new sink.
        m_purges = purges;
        openSink(format);
    }
    const int block = m_format.blockAlign();
    if (m_io == nullptr || m_sink->error() != QAudio::NoError) {
        // The device failed: go on at real-time pace without it, so that speech,
        // waiting and events still behave as they would with sound.
        if (!m_lost.isValid())
            m_lost.start();
        const qint64 elapsed = m_lost.restart();
        // Elapsed milliseconds become frames: 20 ms at 22050 Hz discards 441 frames. Reporting
        // zero buffered then marks every taken frame as heard.
        m_stream.take(nullptr, qsizetype(elapsed * m_format.sampleRate() / 1000));
        m_stream.reportPlayed(0);
        return;
    }
    m_lost.invalidate();
    const qsizetype freeFrames = m_sink->bytesFree() / block;
    if (freeFrames > 0) {
        std::vector<qint16> buffer(size_t(freeFrames) * size_t(m_format.channels()));
        const qsizetype taken = m_stream.take(buffer.data(), freeFrames);
        if (taken > 0)
            m_io->write(reinterpret_cast<const char*>(buffer.data()), taken * block);
    }
    // Bytes still queued in the device, counted in frames, are reported as not yet heard.
    const qsizetype buffered = (m_sink->bufferSize() - m_sink->bytesFree()) / block;
    m_stream.reportPlayed(buffered);
}
