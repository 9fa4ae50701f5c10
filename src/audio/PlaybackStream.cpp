/*
 * Buffers written audio in a half-second ring and hands it to a consumer: a DeviceSink, or a
 * thread that imitates a device clock. Three counters under m_mutex track progress: frames
 * written, frames taken by the consumer (read), and frames heard (played). Played never exceeds
 * read, and read never exceeds written. Events wait in a queue ordered by stream frame and are
 * released when played reaches them. Delivery happens outside m_mutex but under m_deliverMutex,
 * and a purge count stamps each delivery so that events gathered before a purge are dropped.
 */
#include "audio/PlaybackStream.h"

#include "audio/DeviceSink.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// How far the writer may run ahead of what is heard.
constexpr int kBufferMilliseconds = 500;
// Tick of the null device's clock.
constexpr auto kNullTick = std::chrono::milliseconds(5);

} // namespace

PlaybackStream::PlaybackStream(Kind kind, AudioFormat format)
    : m_kind(kind)
    , m_format(format)
{
    resizeRing();
}

PlaybackStream::~PlaybackStream()
{
    {
        std::lock_guard lock(m_mutex);
        // m_stop is set under the lock before both conditions are woken, so a blocked writer and
        // the null thread see it and exit before the join.
        m_stop = true;
        m_events.clear();
    }
    m_dataReady.notify_all();
    m_spaceFree.notify_all();
    if (m_nullThread.joinable())
        m_nullThread.join();
    m_device.reset();
}

std::shared_ptr<PlaybackStream> PlaybackStream::createDefault(AudioFormat format)
{
    if (qEnvironmentVariableIntValue("QUILLOMAT_NULL_AUDIO") == 1 || QMediaDevices::defaultAudioOutput().isNull())
        return createNull(format);
    std::shared_ptr<PlaybackStream> stream(new PlaybackStream(Kind::Device, format));
    stream->m_device = std::make_unique<DeviceSink>(*stream);
    return stream;
}

std::shared_ptr<PlaybackStream> PlaybackStream::createNull(AudioFormat format)
{
    std::shared_ptr<PlaybackStream> stream(new PlaybackStream(Kind::Null, format));
    // The thread holds a raw pointer; the destructor joins it before the stream's members are
    // destroyed.
    stream->m_nullThread = std::thread([raw = stream.get()] { raw->runNullDevice(); });
    return stream;
}

AudioFormat PlaybackStream::format() const
{
    std::lock_guard lock(m_mutex);
    return m_format;
}

bool PlaybackStream::setFormat(AudioFormat format)
{
    if (!format.isValid())
        return false;
    std::lock_guard lock(m_mutex);
    if (format == m_format)
        return true;
    // The ring is replaced only when it is empty and no event waits, since buffered samples and
    // event positions follow the old format.
    if (m_read != m_written || !m_events.empty())
        return false;
    m_format = format;
    resizeRing();
    return true;
}

void PlaybackStream::resizeRing()
{
    // 500 ms of frames is 24000 at 48000 Hz. The counters grow without bound and map into the ring
    // modulo this capacity.
    m_capacityFrames = quint64(m_format.sampleRate()) * kBufferMilliseconds / 1000;
    m_ring.assign(size_t(m_capacityFrames) * size_t(m_format.channels()), 0);
}

bool PlaybackStream::write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted)
{
    std::unique_lock lock(m_mutex);
    const size_t channels = size_t(m_format.channels());
    qsizetype offset = 0;
    while (offset < frameCount) {
        if (m_stop || (aborted && aborted()))
            return false;
        // written - read never exceeds capacity, so room is zero only when the ring is full. The
        // wait is bounded at 20 ms, so aborted() and m_stop are checked again.
        const quint64 room = m_capacityFrames - (m_written - m_read);
        if (room == 0) {
            m_spaceFree.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        quint64 count = std::min<quint64>(room, quint64(frameCount - offset));
        // Copy up to the end of the ring, then wrap round.
        const quint64 position = m_written % m_capacityFrames;
        // With capacity 24000, written at 23900 and 300 frames to copy, the first pass copies 100
        // up to the end and the next pass 200 from the start.
        count = std::min(count, m_capacityFrames - position);
        std::memcpy(m_ring.data() + position * channels, frames + size_t(offset) * channels,
            size_t(count) * channels * sizeof(qint16));
        m_written += count;
        offset += qsizetype(count);
        m_dataReady.notify_all();
    }
    return true;
}

void PlaybackStream::addEvent(const SpeechEvent& event, SpeechEventSink& sink)
{
    std::vector<PendingEvent> ready;
    quint64 purges = 0;
    {
        std::lock_guard lock(m_mutex);
        PendingEvent pending {event, &sink};
        // Events leave in order: none may sit behind a later position.
        if (!m_events.empty())
            pending.event.streamFrame = std::max(pending.event.streamFrame, m_events.back().event.streamFrame);
        // An end-of-input event pulls every earlier event back to its own frame, so none is left
        // waiting behind the end.
        if (pending.event.id == SpeechEventId::EndInputStream) {
            for (PendingEvent& earlier : m_events)
                earlier.event.streamFrame = std::min(earlier.event.streamFrame, pending.event.streamFrame);
        }
        m_events.push_back(pending);
        // An event at or before the played position is released at once instead of waiting for
        // more audio.
        ready = takeReached(m_played);
        purges = m_purgeCount.load();
    }
    // Wakes the null device thread, which also releases events when no audio is pending.
    m_dataReady.notify_all();
    deliver(ready, purges);
}

quint64 PlaybackStream::framesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

quint64 PlaybackStream::framesPlayed() const
{
    std::lock_guard lock(m_mutex);
    return m_played;
}

void PlaybackStream::purge()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_purgeCount;
        // What was buffered is dropped: the stream continues from the written end.
        m_read = m_written;
        m_played = m_written;
        m_events.clear();
    }
    m_spaceFree.notify_all();
    // Wait for a delivery in flight, so that nothing arrives after the purge.
    std::lock_guard deliver(m_deliverMutex);
}

qsizetype PlaybackStream::take(qint16* target, qsizetype maxFrames)
{
    std::lock_guard lock(m_mutex);
    const size_t channels = size_t(m_format.channels());
    qsizetype taken = 0;
    // Each pass copies at most up to the ring's end, so a wrapped range takes two passes. A null
    // target discards the frames but still advances read.
    while (taken < maxFrames && m_read < m_written) {
        const quint64 position = m_read % m_capacityFrames;
        const quint64 count = std::min({quint64(maxFrames - taken), m_written - m_read, m_capacityFrames - position});
        if (target != nullptr)
            std::memcpy(target + size_t(taken) * channels, m_ring.data() + position * channels,
                size_t(count) * channels * sizeof(qint16));
        m_read += count;
        taken += qsizetype(count);
    }
    if (taken > 0)
        m_spaceFree.notify_all();
    return taken;
}

void PlaybackStream::reportPlayed(qsizetype buffered)
{
    std::vector<PendingEvent> ready;
    quint64 purges = 0;
    {
        std::lock_guard lock(m_mutex);
        // heard is read minus the frames still in the device, clamped at zero: read 10000 with
        // 2000 buffered gives 8000. Taking the maximum keeps played from moving back.
        const quint64 heard = m_read - std::min<quint64>(m_read, quint64(std::max<qsizetype>(buffered, 0)));
        m_played = std::max(m_played, heard);
        ready = takeReached(m_played);
        purges = m_purgeCount.load();
    }
    deliver(ready, purges);
}

std::vector<PlaybackStream::PendingEvent> PlaybackStream::takeReached(quint64 played)
{
    std::vector<PendingEvent> ready;
    // Events are ordered by frame, so the scan stops at the first one not yet reached.
    while (!m_events.empty() && m_events.front().event.streamFrame <= played) {
        ready.push_back(m_events.front());
        m_events.pop_front();
    }
    return ready;
}

void PlaybackStream::deliver(const std::vector<PendingEvent>& events, quint64 purgeCount)
{
    if (events.empty())
        return;
    std::lock_guard deliver(m_deliverMutex);
    // A purge after these events were gathered makes them stale, so they are dropped instead of
    // delivered.
    if (m_purgeCount.load() != purgeCount)
        return;
    for (const PendingEvent& pending : events)
        pending.sink->eventReached(pending.event);
}

void PlaybackStream::runNullDevice()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    bool running = false;
    Clock::time_point last;
    double carry = 0.0;
    while (!m_stop) {
        // The clock stops while idle, so time spent waiting is not counted as played audio when
        // writing resumes.
        if (m_read == m_written) {
            running = false;
            // Events at the very end (or of silent texts) are reached without audio.
            if (!m_events.empty() && m_events.front().event.streamFrame <= m_played) {
                std::vector<PendingEvent> ready = takeReached(m_played);
                const quint64 purges = m_purgeCount.load();
                lock.unlock();
                deliver(ready, purges);
                lock.lock();
                continue;
            }
            // Woken by write(), addEvent() or the destructor.
            m_dataReady.wait(lock);
            continue;
        }
        if (!running) {
            running = true;
            last = Clock::now();
            carry = 0.0;
        }
        lock.unlock();
        std::this_thread::sleep_for(kNullTick);
        lock.lock();
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // Fractional frames carry over: at 22050 Hz, a tick of exactly 5 ms is 110.25 frames, so
        // 110 are consumed and 0.25 is kept for the next tick.
        const double frames = elapsed * m_format.sampleRate() + carry;
        const quint64 whole = quint64(std::floor(frames));
        carry = frames - double(whole);
        quint64 remaining = std::min(whole, m_written - m_read);
        // Consume up to each event in turn, so that an event is released exactly
        // when its audio has been heard, however late the clock ticked.
        while (remaining > 0 && !m_stop) {
            quint64 step = remaining;
            if (!m_events.empty() && m_events.front().event.streamFrame > m_read)
                step = std::min(step, m_events.front().event.streamFrame - m_read);
            m_read += step;
            remaining -= step;
            m_played = m_read;
            m_spaceFree.notify_all();
            std::vector<PendingEvent> ready = takeReached(m_played);
            if (!ready.empty()) {
                const quint64 purges = m_purgeCount.load();
                lock.unlock();
                deliver(ready, purges);
                lock.lock();
                // A purge meanwhile dropped what was left of this tick.
                remaining = std::min(remaining, m_written - m_read);
            }
        }
    }
}
