#pragma once

#include "audio/AudioStream.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DeviceSink;

// Live output: the audio device, or a null device that consumes the audio at
// real-time pace where the machine has none (a headless machine, CI), so that
// speaking, waiting and events behave the same. The stream buffers at most half
// a second ahead of what is heard; events are released when their audio is
// heard.
class PlaybackStream final : public AudioStream
{
    Q_DISABLE_COPY_MOVE(PlaybackStream)

public:
    enum class Kind { Device, Null };

    ~PlaybackStream() override;

    // The default audio output: the system's default device, or the null device
    // when there is none or QUILLOMAT_NULL_AUDIO=1 is set.
    static std::shared_ptr<PlaybackStream> createDefault(AudioFormat format);
    static std::shared_ptr<PlaybackStream> createNull(AudioFormat format);

    Kind kind() const { return m_kind; }

    AudioFormat format() const override;
    // Changes the format; false while audio is still waiting to be heard.
    bool setFormat(AudioFormat format);

    bool write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted) override;
    void addEvent(const SpeechEvent& event, SpeechEventSink& sink) override;
    quint64 framesWritten() const override;
    void purge() override;

    // Frames heard so far.
    quint64 framesPlayed() const;
    // Number of purges so far; a device uses it to drop its own buffer.
    quint64 purgeCount() const { return m_purgeCount.load(); }

    // Device side: takes up to `maxFrames` frames to play; `buffered` frames
    // taken earlier are still waiting in the device.
    qsizetype take(qint16* target, qsizetype maxFrames);
    void reportPlayed(qsizetype buffered);

private:
    struct PendingEvent
    {
        SpeechEvent event;
        SpeechEventSink* sink;
    };

    PlaybackStream(Kind kind, AudioFormat format);
    void runNullDevice();
    void resizeRing();
    // Moves the events up to `played` out of the queue (lock held).
    std::vector<PendingEvent> takeReached(quint64 played);
    void deliver(const std::vector<PendingEvent>& events, quint64 purgeCount);

    const Kind m_kind;
    mutable std::mutex m_mutex;
    std::condition_variable m_dataReady; // consumer waits for audio
    std::condition_variable m_spaceFree; // writer waits for room
    std::mutex m_deliverMutex;
    AudioFormat m_format;
    std::vector<qint16> m_ring;
    quint64 m_capacityFrames = 0;
    quint64 m_written = 0;
    quint64 m_read = 0;
    quint64 m_played = 0;
    std::deque<PendingEvent> m_events;
    std::atomic<quint64> m_purgeCount {0};
    bool m_stop = false;
    std::thread m_nullThread;
    std::unique_ptr<DeviceSink> m_device;
};
