/*
 * Owns the synthesis engines and one speech thread that takes queued items, text or wave files,
 * one at a time and writes their audio to output streams. Callers enqueue under m_mutex and wake
 * the thread. Each item carries the generation current when it was queued; purge bumps the
 * generation, so every later check abandons the items, writes and events of earlier generations.
 * Word and end events are handed to the stream at their frame. eventReached updates the status
 * from them and queues the wanted ones for takeEvent. Only one service can exist per process at a
 * time.
 */
#include "speech/CSpeechService.h"

#include "speech/CPcmPipeline.h"
#include "speech/CPlaybackStream.h"
#include "speech/EspeakEngine.h"

#include <QFile>
#include <QLocale>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <future>

using namespace Qt::StringLiterals;

namespace {

// Events kept for a window that does not take them (older words are dropped).
constexpr size_t kMaxQueuedEvents = 8192;

// One service at a time: espeak-ng's interface is process-wide.
std::mutex g_instanceMutex;
// Set by start and cleared by the destructor or by a failed start.
CSpeechService* g_owner = nullptr; // guarded by g_instanceMutex

// The voice of the user's language first, so that item 0 is a sensible
// default; then by name.
void sortVoices(std::vector<std::unique_ptr<CVoiceToken>>& voices)
{
    // A system locale with no tag, or the C locale, falls back to English.
    QString tag = QLocale::system().bcp47Name().toLower();
    if (tag.isEmpty() || tag == u"c"_s)
        tag = u"en"_s;
    const QString primary = tag.section(u'-', 0, 0);
    // With a system tag of en-gb: an en-gb voice ranks 0, en ranks 1, en-us ranks 2 and fr ranks
    // 3.
    const auto rank = [&](const CVoiceToken& voice) {
        if (voice.language == tag)
            return 0;
        if (voice.language == primary)
            return 1;
        if (voice.language.section(u'-', 0, 0) == primary)
            return 2;
        return 3;
    };
    // Within a rank, voices are ordered by name, ignoring case; the stable sort keeps the engines'
    // order for equal names.
    std::stable_sort(voices.begin(), voices.end(), [&](const auto& a, const auto& b) {
        const int rankA = rank(*a);
        const int rankB = rank(*b);
        if (rankA != rankB)
            return rankA < rankB;
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

// One queued request. enqueue stamps generation and id; for text, spoken is filled by speakText on
// the speech thread.
struct CSpeechService::Item
{
    enum class Kind { Text, WaveFile };
    Kind kind = Kind::Text;
    QString path; // of a wave file
    QString text;
    std::shared_ptr<const PronunciationRules> rules;
    SpokenText spoken; // made on the speech thread
    const CVoiceToken* voice = nullptr;
    int rate = 0;
    std::shared_ptr<CAudioStream> output;
    quint64 generation = 0;
    quint64 id = 0;
};

// Takes an engine's audio and words for one text: converts the audio to the
// output's format and places each word at its frame in the output.
class CSpeechService::ItemSink final : public SynthesisSink
{
public:
    // m_baseFrame is the number of frames the stream held before this text, so offsets within the
    // text become absolute stream frames.
    ItemSink(CSpeechService& service, const Item& item, CPcmPipeline& pipeline)
        : m_service(service)
        , m_item(item)
        , m_stream(*item.output)
        , m_pipeline(pipeline)
        , m_baseFrame(m_stream.framesWritten())
        , m_channels(m_stream.format().channels())
    {
    }

    // Volume is read on every chunk, so setVolume takes effect in the middle of a text. False is
    // returned for an aborted item or a failed write.
    bool writeAudio(const qint16* samples, qsizetype count) override
    {
        if (isAborted())
            return false;
        m_buffer.clear();
        m_pipeline.process(samples, count, float(m_service.m_volume.load()) / 100.0f, m_buffer);
        return write();
    }

    // Positions are in the spoken text after pronunciation rules; toOriginal maps them back to the
    // caller's text. Several spoken words inside one replacement map to the same original range,
    // and only the first of them gets an event.
    void wordStarts(qint32 position, qint32 length, quint64 sampleOffset) override
    {
        const SpokenText::Range original = m_item.spoken.toOriginal(position, length);
        if (original == m_lastWord)
            return; // another word of the same replacement
        m_lastWord = original;
        CSpeechEvent word;
        word.id = SpeechEventId::WordBoundary;
        word.generation = m_item.generation;
        word.itemId = m_item.id;
        word.wordPos = original.position;
        word.wordLen = original.length;
        // The engine's sample offset is scaled to output frames; with frameRatio 2, an offset of
        // 1000 lands 2000 frames past m_baseFrame.
        word.streamFrame = m_baseFrame + quint64(std::llround(double(sampleOffset) * m_pipeline.frameRatio()));
        m_stream.addEvent(word, m_service);
    }

    bool isAborted() const override { return m_service.isAborted(m_item.generation); }

    // What the pipeline still holds, at the end of the text.
    void flush()
    {
        m_buffer.clear();
        m_pipeline.flush(m_buffer);
        // The tail is taken out of the pipeline either way but written only for a live item.
        if (!isAborted())
            write();
    }

private:
    bool write()
    {
        if (m_buffer.empty())
            return true;
        // The buffer holds interleaved samples, so dividing by the channel count gives frames. The
        // abort test is passed in so that write can stop once the item is purged.
        return m_stream.write(m_buffer.data(), qsizetype(m_buffer.size()) / m_channels, [this] { return isAborted(); });
    }

    CSpeechService& m_service;
    const Item& m_item;
    CAudioStream& m_stream;
    CPcmPipeline& m_pipeline;
    const quint64 m_baseFrame;
    const int m_channels;
    std::vector<qint16> m_buffer;
    SpokenText::Range m_lastWord {-1, 0};
};

CSpeechService::CSpeechService() = default;

// The default service has espeak-ng as its only engine.
std::unique_ptr<CSpeechService> CSpeechService::create(QString* error)
{
    std::vector<std::unique_ptr<SynthesisEngine>> engines;
    engines.push_back(std::make_unique<EspeakEngine>());
    return create(std::move(engines), error);
}

std::unique_ptr<CSpeechService> CSpeechService::create(
    std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error)
{
    std::unique_ptr<CSpeechService> service(new CSpeechService);
    // Null on failure, with the reason in error when one is given.
    if (!service->start(std::move(engines), error))
        return nullptr;
    return service;
}

bool CSpeechService::start(std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error)
{
    {
        std::lock_guard lock(g_instanceMutex);
        // A second service in the process is refused without touching the first one's claim.
        if (g_owner != nullptr) {
            if (error)
                *error = u"The speech service is already in use in this process."_s;
            return false;
        }
        g_owner = this;
    }
    m_engines = std::move(engines);
    // The engines are started on the speech thread, which owns them from then on.
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    QString startError;
    // started and startError are captured by reference; both outlive the thread's use of them
    // because start blocks on the future first.
    m_thread = std::thread([this, &started, &startError] {
        startEngines(&startError);
        const bool ok = !m_voices.empty();
        started.set_value(ok);
        // Only a successful start enters the loop; otherwise the thread ends at once and is joined
        // below.
        if (ok)
            run();
    });
    // On failure the process-wide claim is released so that a later create can try again.
    if (!result.get()) {
        m_thread.join();
        if (error)
            *error = startError;
        std::lock_guard lock(g_instanceMutex);
        g_owner = nullptr;
        return false;
    }
    return true;
}

// Speech thread, before anyone else sees the voices.
void CSpeechService::startEngines(QString* error)
{
    // An engine that fails to start is skipped and only the first error is kept, so a later
    // engine's voices still let the start succeed.
    for (const auto& engine : m_engines) {
        QString engineError;
        if (!engine->start(&engineError)) {
            if (error->isEmpty())
                *error = engineError;
            continue;
        }
        for (const CVoiceToken& voice : engine->voices())
            m_voices.push_back(std::make_unique<CVoiceToken>(voice));
    }
    sortVoices(m_voices);
    // The native rate comes from the first voice after sorting, when that voice states one.
    if (!m_voices.empty())
        m_nativeRate = m_voices.front()->sampleRate > 0 ? m_voices.front()->sampleRate : m_nativeRate;
    else if (error->isEmpty())
        *error = u"The speech synthesiser could not be started (no voices installed)."_s;
}

// purge comes first so the current item is abandoned, then m_stop and the wake end the loop before
// the join.
CSpeechService::~CSpeechService()
{
    if (m_thread.joinable()) {
        purge();
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Cleared only when this object holds the claim, so a service refused at start leaves the
    // owner's claim alone.
    std::lock_guard lock(g_instanceMutex);
    if (g_owner == this)
        g_owner = nullptr;
}

const CVoiceToken* CSpeechService::voiceById(const QString& id) const
{
    for (const auto& voice : m_voices) {
        if (voice->id == id)
            return voice.get();
    }
    return nullptr;
}

// Name matching ignores case; the first match in sorted order wins.
const CVoiceToken* CSpeechService::voiceByName(const QString& name) const
{
    for (const auto& voice : m_voices) {
        if (voice->name.compare(name, Qt::CaseInsensitive) == 0)
            return voice.get();
    }
    return nullptr;
}

const CVoiceToken* CSpeechService::voice() const
{
    std::lock_guard lock(m_mutex);
    // Falls back to the first sorted voice; a service returned by create always has at least one.
    return m_voice != nullptr ? m_voice : m_voices.front().get();
}

void CSpeechService::setVoice(const CVoiceToken* token)
{
    std::lock_guard lock(m_mutex);
    m_voice = token;
}

// Out-of-range values are refused and leave the setting as it was; setVolume works the same way
// for 0..100.
bool CSpeechService::setRate(int rate)
{
    if (rate < -10 || rate > 10)
        return false;
    m_rate = rate;
    return true;
}

bool CSpeechService::setVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return false;
    m_volume = volume;
    return true;
}

// Made lazily, in mono at the native rate; the caller holds m_mutex.
std::shared_ptr<CAudioStream> CSpeechService::defaultOutputLocked()
{
    if (!m_defaultOutput)
        m_defaultOutput = CPlaybackStream::createDefault(CAudioFormat(m_nativeRate, 1));
    return m_defaultOutput;
}

std::shared_ptr<CAudioStream> CSpeechService::defaultOutput()
{
    std::lock_guard lock(m_mutex);
    return defaultOutputLocked();
}

// Fails with kSpeechFailed once the destructor has set m_stop. m_usedOutputs keeps weak references
// to each distinct stream that took an item, with expired ones pruned first, so purge reaches
// streams whose items have left the queue.
qint64 CSpeechService::enqueue(std::unique_ptr<Item> item)
{
    qint64 id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return kSpeechFailed;
        if (!item->output)
            item->output = defaultOutputLocked();
        std::erase_if(m_usedOutputs, [](const std::weak_ptr<CAudioStream>& used) { return used.expired(); });
        if (std::none_of(m_usedOutputs.begin(), m_usedOutputs.end(),
                [&item](const std::weak_ptr<CAudioStream>& used) { return used.lock() == item->output; }))
            m_usedOutputs.push_back(item->output);
        // Stamped under the lock, so an item queued after a purge belongs to the new generation.
        item->generation = m_generation.load();
        item->id = m_nextItemId++;
        id = qint64(item->id);
        m_queue.push_back(std::move(item));
        // m_pending counts items whose end event has not yet arrived; waitUntilDone waits for it
        // to reach 0.
        ++m_pending;
        m_status.running = true;
    }
    m_wake.notify_all();
    return id;
}

qint64 CSpeechService::speak(
    const QString& text, std::shared_ptr<CAudioStream> output, std::shared_ptr<const PronunciationRules> rules)
{
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::Text;
    // A block of its own: the speech thread reads it while the caller's copy
    // may be changed or freed on another thread.
    item->text = QString(text.constData(), text.size());
    item->rules = std::move(rules);
    item->voice = voice();
    // The rate is fixed when the item is queued; a later setRate does not change it.
    item->rate = m_rate.load();
    item->output = std::move(output);
    return enqueue(std::move(item));
}

qint64 CSpeechService::speakWaveFile(const QString& path, std::shared_ptr<CAudioStream> output)
{
    // Check the file now, so that the caller learns of a bad file.
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr)
        return kSpeechBadFile;
    sf_close(file);
    // Only mono and stereo files are accepted; playWaveFile repeats both checks when it opens the
    // file.
    if (info.channels < 1 || info.channels > 2)
        return kSpeechBadFile;
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::WaveFile;
    item->path = QString(path.constData(), path.size());
    item->output = std::move(output);
    return enqueue(std::move(item));
}

// Bumps the generation under the lock so that each isAborted check on the speech thread sees it.
// The distinct streams from queued items and from m_usedOutputs are purged outside the lock.
// Waiters are woken because m_pending is now 0.
void CSpeechService::purge()
{
    std::vector<std::shared_ptr<CAudioStream>> streams;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        for (const auto& item : m_queue) {
            if (std::find(streams.begin(), streams.end(), item->output) == streams.end())
                streams.push_back(item->output);
        }
        m_queue.clear();
        m_pending = 0;
        m_status.running = false;
        for (const auto& used : m_usedOutputs) {
            const std::shared_ptr<CAudioStream> stream = used.lock();
            if (stream && std::find(streams.begin(), streams.end(), stream) == streams.end())
                streams.push_back(stream);
        }
    }
    for (const auto& stream : streams)
        stream->purge();
    m_done.notify_all();
}

bool CSpeechService::waitUntilDone(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Also waits for notifications in flight, so that a caller sees every event
    // of what was spoken once this returns.
    const auto done = [this] {
        return m_pending == 0 && m_delivering == 0;
    };
    // A negative timeout waits without limit; otherwise false means the time ran out first.
    if (timeoutMs < 0) {
        m_done.wait(lock, done);
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

// Waits until no notification is being delivered, so the old callback is never replaced while it
// runs.
void CSpeechService::setNotifyCallback(std::function<void()> callback)
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_delivering == 0; });
    m_notify = std::move(callback);
}

void CSpeechService::setInterest(bool wordBoundaries, bool endOfStream)
{
    std::lock_guard lock(m_mutex);
    m_wantWords = wordBoundaries;
    m_wantEnd = endOfStream;
}

// Returns the oldest queued event, or nothing when the queue is empty.
std::optional<CSpeechEvent> CSpeechService::takeEvent()
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    CSpeechEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

CSpeechStatus CSpeechService::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void CSpeechService::eventReached(const CSpeechEvent& event)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(m_mutex);
        // Events of an earlier generation are dropped before they change the status.
        if (event.generation != m_generation.load())
            return; // purged meanwhile
        bool wanted = false;
        switch (event.id) {
        case SpeechEventId::WordBoundary:
            m_status.wordPos = event.wordPos;
            m_status.wordLen = event.wordLen;
            wanted = m_wantWords;
            break;
        case SpeechEventId::EndInputStream:
            // Kept from going below zero.
            if (m_pending > 0)
                --m_pending;
            m_status.running = m_pending > 0;
            wanted = m_wantEnd;
            break;
        }
        if (wanted) {
            // When the queue is full, the oldest word event makes room. Only when none is queued
            // does the oldest event of any kind go, so end events are kept longest.
            if (m_events.size() >= kMaxQueuedEvents) {
                const auto word = std::find_if(m_events.begin(), m_events.end(),
                    [](const CSpeechEvent& queued) { return queued.id == SpeechEventId::WordBoundary; });
                m_events.erase(word != m_events.end() ? word : m_events.begin());
            }
            m_events.push_back(event);
            notify = m_notify;
        }
        // m_delivering counts callbacks in progress; waitUntilDone and setNotifyCallback wait for
        // it to reach 0.
        if (notify)
            ++m_delivering;
    }
    if (notify) {
        // Called without the lock, so the callback can call takeEvent without deadlocking on
        // m_mutex.
        notify();
        std::lock_guard lock(m_mutex);
        --m_delivering;
    }
    m_done.notify_all();
}

// Reads only the atomic generation, so no lock is needed.
bool CSpeechService::isAborted(quint64 generation) const
{
    return m_generation.load() != generation;
}

void CSpeechService::run()
{
    for (;;) {
        std::unique_ptr<Item> item;
        {
            std::unique_lock lock(m_mutex);
            // m_stop is tested before the queue, so items still queued at shutdown are dropped.
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            // m_activeStream names the stream of the item in progress until the item finishes.
            m_activeStream = item->output;
        }
        if (!isAborted(item->generation)) {
            switch (item->kind) {
            case Item::Kind::Text:
                speakText(*item);
                break;
            case Item::Kind::WaveFile:
                playWaveFile(*item);
                break;
            }
        }
        std::lock_guard lock(m_mutex);
        m_activeStream.reset();
    }
}

SynthesisEngine* CSpeechService::engineOf(const CVoiceToken& voice) const
{
    for (const auto& engine : m_engines) {
        if (engine->name() == voice.engine)
            return engine.get();
    }
    return nullptr;
}

// With no matching engine or an invalid pipeline, no audio is written, but finishItem still places
// the end event, so m_pending still drops.
void CSpeechService::speakText(Item& item)
{
    CAudioStream& stream = *item.output;
    const CVoiceToken& voice = *item.voice;
    SynthesisEngine* engine = engineOf(voice);
    // The voice's own rate, converted to the output's.
    const int voiceRate = voice.sampleRate > 0 ? voice.sampleRate : m_nativeRate;
    if (engine != nullptr) {
        // The engine's slow-down factor for this rate goes to the pipeline; per the pipeline's
        // header, a value below 1 slows the audio without changing its pitch.
        CPcmPipeline pipeline(CAudioFormat(voiceRate, 1), stream.format(), engine->slowDownFor(item.rate));
        if (pipeline.isValid()) {
            // Pronunciation rules are applied here, on the speech thread; without rules the text
            // is spoken as given.
            item.spoken = item.rules ? item.rules->apply(item.text) : SpokenText(item.text);
            ItemSink sink(*this, item, pipeline);
            engine->synthesize(item.spoken.text(), voice, item.rate, sink);
            sink.flush();
        }
    }
    finishItem(item, stream);
}

// Reads the file in chunks of 4096 frames. A read of 0 or less ends the loop after flushing the
// pipeline's tail. A failed write or a purge also ends it.
void CSpeechService::playWaveFile(Item& item)
{
    CAudioStream& stream = *item.output;
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(item.path).constData(), SFM_READ, &info);
    if (file != nullptr && (info.channels == 1 || info.channels == 2)) {
        CPcmPipeline pipeline(CAudioFormat(info.samplerate, info.channels), stream.format());
        const quint64 generation = item.generation;
        const auto aborted = [this, generation] {
            return isAborted(generation);
        };
        std::vector<qint16> input(4096 * size_t(info.channels));
        std::vector<qint16> output;
        bool writing = pipeline.isValid();
        while (writing && !aborted()) {
            const sf_count_t read = sf_readf_short(file, input.data(), 4096);
            output.clear();
            if (read <= 0)
                pipeline.flush(output);
            else
                pipeline.process(input.data(), qsizetype(read), float(m_volume.load()) / 100.0f, output);
            if (!output.empty())
                writing = stream.write(output.data(), qsizetype(output.size()) / stream.format().channels(), aborted);
            if (read <= 0)
                break;
        }
    }
    if (file != nullptr)
        sf_close(file);
    finishItem(item, stream);
}

// A purged item gets no end event, since purge has already reset m_pending. The end event sits at
// the stream's current frame, after the item's last audio.
void CSpeechService::finishItem(Item& item, CAudioStream& stream)
{
    if (isAborted(item.generation))
        return;
    CSpeechEvent end;
    end.id = SpeechEventId::EndInputStream;
    end.generation = item.generation;
    end.itemId = item.id;
    end.streamFrame = stream.framesWritten();
    stream.addEvent(end, *this);
}
