/*
 * Runs speech on one background thread. Callers queue items, either text to synthesize or WAV
 * files to play, under m_mutex; the thread takes them one at a time, converts their audio through
 * a PcmPipeline, and writes it with word and end events to each item's AudioStream. A generation
 * counter implements purging: each item records the generation when it is queued, purge() bumps
 * it, and any work or event whose generation no longer matches is dropped. eventReached() receives
 * events back, updates the status and the pending count, queues them for takeEvent() and calls the
 * notify callback outside the lock.
 */
#include "synthesis/SpeechService.h"

#include "base/RegularFile.h"

#include "audio/PcmPipeline.h"
#include "audio/PlaybackStream.h"
#include "library/VoiceSettings.h"
#include "synthesis/EspeakEngine.h"
#include "synthesis/NeuralEngine.h"
#include "synthesis/WordCoverage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Events kept for a window that does not take them (older words are dropped).
constexpr size_t kMaxQueuedEvents = 8192;

// A WAV file to play: a regular file only (a FIFO would block the speech thread).
SNDFILE* openWaveFile(const QString& path, SF_INFO& info)
{
    // The size bound is the largest qint64, so any regular file's size passes; a negative
    // descriptor means the path could not be opened as a regular file.
    const int fd = RegularFile::open(path, std::numeric_limits<qint64>::max(), nullptr);
    if (fd < 0)
        return nullptr;
    // libsndfile closes the descriptor with the file, and when it fails.
    return sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
}

// One service at a time: espeak-ng's interface is process-wide.
std::mutex g_instanceMutex;
// Set by start() before the thread runs; cleared when start fails or by the destructor of the
// service holding it.
SpeechService* g_owner = nullptr; // guarded by g_instanceMutex

// The voice of the user's language first, so that item 0 is a sensible
// default; within a language the engines in their order (installing a voice
// of another engine never changes the default), then by name.
void sortVoices(std::vector<std::unique_ptr<VoiceToken>>& voices, const QStringList& engineOrder)
{
    // For example "en-US" becomes "en-us" with primary "en"; a voice tagged "en-us" then ranks 0,
    // "en" 1, "en-gb" 2 and "de" 3. The C locale counts as "en".
    QString tag = QLocale::system().bcp47Name().toLower();
    if (tag.isEmpty() || tag == u"c"_s)
        tag = u"en"_s;
    const QString primary = tag.section(u'-', 0, 0);
    const auto rank = [&](const VoiceToken& voice) {
        if (voice.language == tag)
            return 0;
        if (voice.language == primary)
            return 1;
        if (voice.language.section(u'-', 0, 0) == primary)
            return 2;
        return 3;
    };
    // Ties on rank, engine and case-insensitive name keep the order the engines listed them in,
    // because the sort is stable.
    std::stable_sort(voices.begin(), voices.end(), [&](const auto& a, const auto& b) {
        const int rankA = rank(*a);
        const int rankB = rank(*b);
        if (rankA != rankB)
            return rankA < rankB;
        const qsizetype engineA = engineOrder.indexOf(a->engine);
        const qsizetype engineB = engineOrder.indexOf(b->engine);
        if (engineA != engineB)
            return engineA < engineB;
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

struct SpeechService::Item
{
    enum class Kind { Text, WaveFile };
    Kind kind = Kind::Text;
    QString path; // of a wave file
    QString text;
    std::shared_ptr<const PronunciationRules> rules;
    SpokenText spoken; // made on the speech thread
    // Points into m_voices; sorting moves only the unique_ptrs, so the VoiceToken addresses stay
    // the same for the service's life.
    const VoiceToken* voice = nullptr;
    int rate = 0;
    std::shared_ptr<AudioStream> output;
    // Compared with m_generation: a mismatch means the item was purged after it was queued.
    quint64 generation = 0;
    quint64 id = 0;
};

// Takes an engine's audio and words for one text: converts the audio to the
// output's format and places each word at its frame in the output.
class SpeechService::ItemSink final : public SynthesisSink
{
public:
    // m_baseFrame is the stream's frame count before this item, so word offsets counted in the
    // item's own samples become absolute stream frames.
    ItemSink(SpeechService& service, const Item& item, PcmPipeline& pipeline)
        : m_service(service)
        , m_item(item)
        , m_stream(*item.output)
        , m_pipeline(pipeline)
        , m_baseFrame(m_stream.framesWritten())
        , m_channels(m_stream.format().channels())
    {
    }

    bool writeAudio(const qint16* samples, qsizetype count) override
    {
        if (isAborted())
            return false;
        m_buffer.clear();
        // The volume, 0 to 100, scales to a gain of 0.0 to 1.0 (50 gives 0.5). It is read again
        // for each chunk, so setVolume() takes effect in the middle of a text.
        m_pipeline.process(samples, count, float(m_service.m_volume.load()) / 100.0f, m_buffer);
        return write();
    }

    void wordStarts(qint32 position, qint32 length, quint64 sampleOffset) override
    {
        const SpokenText::Range original = m_item.spoken.toOriginal(position, length);
        // Several spoken words made by one pronunciation replacement map back to the same original
        // range, and only the first of them is reported.
        if (original == m_lastWord)
            return; // another word of the same replacement
        m_lastWord = original;
        // Words before it on its line that no event named are lit with it.
        const qint32 end = original.position + original.length;
        const qint32 start = coveredWordStart(m_item.text, m_coveredEnd, original.position);
        m_coveredEnd = std::max(m_coveredEnd, end);
        SpeechEvent word;
        word.id = SpeechEventId::WordBoundary;
        word.generation = m_item.generation;
        word.itemId = m_item.id;
        word.wordPos = start;
        word.wordLen = end - start;
        // sampleOffset counts the voice's samples; frameRatio turns it into output frames, so with
        // a ratio of 2.0 an offset of 1000 lands at m_baseFrame + 2000.
        word.streamFrame = m_baseFrame + quint64(std::llround(double(sampleOffset) * m_pipeline.frameRatio()));
        m_stream.addEvent(word, m_service);
    }

    bool isAborted() const override { return m_service.isAborted(m_item.generation); }

    // What the pipeline still holds, at the end of the text.
    void flush()
    {
        // The pipeline may still hold samples after the last chunk; they are written only if the
        // item was not purged in the meantime.
        m_buffer.clear();
        m_pipeline.flush(m_buffer);
        if (!isAborted())
            write();
    }

private:
    bool write()
    {
        if (m_buffer.empty())
            return true;
        // m_buffer is interleaved, so dividing by the channel count gives frames: 1024 stereo
        // samples are 512 frames. The write can stop early when a purge makes the item aborted.
        return m_stream.write(m_buffer.data(), qsizetype(m_buffer.size()) / m_channels, [this] { return isAborted(); });
    }

    SpeechService& m_service;
    const Item& m_item;
    AudioStream& m_stream;
    PcmPipeline& m_pipeline;
    const quint64 m_baseFrame;
    const int m_channels;
    std::vector<qint16> m_buffer;
    SpokenText::Range m_lastWord {-1, 0};
    // Only grows, so coveredWordStart() never lights a word a second time.
    qint32 m_coveredEnd = 0; // of the text the words so far named
};

SpeechService::SpeechService() = default;

std::unique_ptr<SpeechService> SpeechService::create(QString* error)
{
    std::vector<std::unique_ptr<SynthesisEngine>> engines;
    // The engines' order decides ties in sortVoices and which engine's voice comes first within a
    // language.
    engines.push_back(std::make_unique<EspeakEngine>());
    engines.push_back(std::make_unique<NeuralEngine>());
    return create(std::move(engines), error);
}

std::unique_ptr<SpeechService> SpeechService::create(
    std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error)
{
    std::unique_ptr<SpeechService> service(new SpeechService);
    // On failure the service is destroyed here; start() has already released the one-per-process
    // slot.
    if (!service->start(std::move(engines), error))
        return nullptr;
    return service;
}

bool SpeechService::start(std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error)
{
    {
        // The slot is claimed before anything else, so a second service in the same process is
        // refused at once.
        std::lock_guard lock(g_instanceMutex);
        if (g_owner != nullptr) {
            if (error)
                *error = QCoreApplication::translate(
                    "SpeechService", "The speech service is already in use in this process.");
            return false;
        }
        g_owner = this;
    }
    m_engines = std::move(engines);
    // The engines are started on the speech thread, which owns them from then on.
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    QString startError;
    // The references to started and startError remain valid because start() blocks on result.get()
    // until the thread has set the value, and startError is written before that.
    m_thread = std::thread([this, &started, &startError] {
        startEngines(&startError);
        // Starting succeeds as long as some engine gave at least one voice, even if other engines
        // failed to start.
        const bool ok = !m_voices.empty();
        started.set_value(ok);
        if (ok)
            run();
    });
    if (!result.get()) {
        // The thread returned without calling run(), so this join finishes at once.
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
void SpeechService::startEngines(QString* error)
{
    for (const auto& engine : m_engines) {
        QString engineError;
        // Each engine's problems are collected whether it started or not; only the first failing
        // engine's error is kept, and a failed engine adds no voices.
        const bool started = engine->start(&engineError);
        m_problems << engine->problems();
        if (!started) {
            if (error->isEmpty())
                *error = engineError;
            continue;
        }
        for (const VoiceToken& voice : engine->voices())
            m_voices.push_back(std::make_unique<VoiceToken>(voice));
    }
    QStringList engineOrder;
    for (const auto& engine : m_engines)
        engineOrder << engine->name();
    sortVoices(m_voices, engineOrder);
    // The default voice's own rate, when it states one, becomes the rate of the default output and
    // of voices that state none.
    if (!m_voices.empty())
        m_nativeRate = m_voices.front()->sampleRate > 0 ? m_voices.front()->sampleRate : m_nativeRate;
    else if (error->isEmpty())
        *error = QCoreApplication::translate(
            "SpeechService", "The speech synthesiser could not be started (no voices installed).");
}

SpeechService::~SpeechService()
{
    if (m_thread.joinable()) {
        // Purging first makes the item being spoken see itself aborted, so the thread reaches the
        // stop flag instead of finishing long audio.
        purge();
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    std::lock_guard lock(g_instanceMutex);
    if (g_owner == this)
        g_owner = nullptr;
}

const VoiceToken* SpeechService::voiceById(const QString& id) const
{
    // A linear search; the first match in sorted order wins.
    for (const auto& voice : m_voices) {
        if (voice->id == id)
            return voice.get();
    }
    return nullptr;
}

const VoiceToken* SpeechService::voiceByName(const QString& name) const
{
    for (const auto& voice : m_voices) {
        if (voice->name.compare(name, Qt::CaseInsensitive) == 0)
            return voice.get();
    }
    return nullptr;
}

const VoiceToken* SpeechService::voiceMatching(const QString& name) const
{
    // The same rule as the voice lists of the desktop program.
    QStringList names;
    names.reserve(qsizetype(m_voices.size()));
    for (const auto& voice : m_voices)
        names << voice->name;
    const int index = matchVoiceName(names, name);
    // Falls back to matching the text as a voice id when no name matches.
    return index >= 0 ? m_voices[size_t(index)].get() : voiceById(name);
}

const VoiceToken* SpeechService::voice() const
{
    std::lock_guard lock(m_mutex);
    // m_voices is never empty once start() has succeeded; a null m_voice means the default, the
    // first voice after sorting.
    return m_voice != nullptr ? m_voice : m_voices.front().get();
}

void SpeechService::setVoice(const VoiceToken* token)
{
    std::lock_guard lock(m_mutex);
    m_voice = token;
}

bool SpeechService::setRate(int rate)
{
    // Out-of-range values are refused and the current rate stays. Atomics let this run without the
    // lock.
    if (rate < -10 || rate > 10)
        return false;
    m_rate = rate;
    return true;
}

bool SpeechService::setVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return false;
    m_volume = volume;
    return true;
}

std::shared_ptr<AudioStream> SpeechService::defaultOutputLocked()
{
    // Created on first need as a mono stream at m_nativeRate; the Locked suffix means the caller
    // holds m_mutex.
    if (!m_defaultOutput)
        m_defaultOutput = PlaybackStream::createDefault(AudioFormat(m_nativeRate, 1));
    return m_defaultOutput;
}

std::shared_ptr<AudioStream> SpeechService::defaultOutput()
{
    std::lock_guard lock(m_mutex);
    return defaultOutputLocked();
}

qint64 SpeechService::enqueue(std::unique_ptr<Item> item)
{
    qint64 id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return kSpeechFailed;
        if (!item->output)
            item->output = defaultOutputLocked();
        // Expired streams are pruned on each enqueue, and each live stream is listed once, so that
        // purge() can also purge streams with nothing queued, such as the one playing.
        std::erase_if(m_usedOutputs, [](const std::weak_ptr<AudioStream>& used) { return used.expired(); });
        if (std::none_of(m_usedOutputs.begin(), m_usedOutputs.end(),
                [&item](const std::weak_ptr<AudioStream>& used) { return used.lock() == item->output; }))
            m_usedOutputs.push_back(item->output);
        // An item queued before a purge carries the older generation and is skipped.
        item->generation = m_generation.load();
        item->id = m_nextItemId++;
        id = qint64(item->id);
        m_queue.push_back(std::move(item));
        // Counts items whose end event has not arrived; eventReached() decrements it when
        // EndInputStream comes back.
        ++m_pending;
        m_status.running = true;
    }
    m_wake.notify_all();
    return id;
}

qint64 SpeechService::speak(
    const QString& text, std::shared_ptr<AudioStream> output, std::shared_ptr<const PronunciationRules> rules)
{
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::Text;
    // A block of its own: the speech thread reads it while the caller's copy
    // may be changed or freed on another thread.
    item->text = QString(text.constData(), text.size());
    item->rules = std::move(rules);
    // Voice and rate are fixed when the item is queued, so later setVoice() or setRate() calls
    // leave queued items as they were.
    item->voice = voice();
    item->rate = m_rate.load();
    item->output = std::move(output);
    return enqueue(std::move(item));
}

qint64 SpeechService::speakWaveFile(const QString& path, std::shared_ptr<AudioStream> output)
{
    // Check the file now, so that the caller learns of a bad file.
    SF_INFO info {};
    // Opened only to check the file and closed again; the speech thread opens it anew when it
    // plays it.
    SNDFILE* file = openWaveFile(path, info);
    if (file == nullptr)
        return kSpeechBadFile;
    sf_close(file);
    if (info.channels < 1 || info.channels > 2)
        return kSpeechBadFile;
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::WaveFile;
    item->path = QString(path.constData(), path.size());
    item->output = std::move(output);
    return enqueue(std::move(item));
}

void SpeechService::purge()
{
    std::vector<std::shared_ptr<AudioStream>> streams;
    std::vector<std::shared_ptr<AudioStream>> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Bumped first, so that every isAborted() check on the speech thread sees the purge.
        ++m_generation;
        for (const auto& item : m_queue) {
            dropped.push_back(item->output);
            if (std::find(streams.begin(), streams.end(), item->output) == streams.end())
                streams.push_back(item->output);
        }
        m_queue.clear();
        m_pending = 0;
        m_status.running = false;
        for (const auto& used : m_usedOutputs) {
            const std::shared_ptr<AudioStream> stream = used.lock();
            if (stream && std::find(streams.begin(), streams.end(), stream) == streams.end())
                streams.push_back(stream);
        }
    }
    // Called once per dropped item, after the lock is released, as are the stream purges below.
    for (const auto& stream : dropped)
        stream->markIncomplete();
    for (const auto& stream : streams)
        stream->purge();
    // Wakes waitUntilDone(), since m_pending is now zero.
    m_done.notify_all();
}

bool SpeechService::waitUntilDone(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Also waits for notifications in flight, so that a caller sees every event
    // of what was spoken once this returns.
    const auto done = [this] {
        return m_pending == 0 && m_delivering == 0;
    };
    // A negative timeout waits without limit; otherwise the result is false when the time runs out
    // first.
    if (timeoutMs < 0) {
        m_done.wait(lock, done);
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

void SpeechService::setNotifyCallback(std::function<void()> callback)
{
    std::unique_lock lock(m_mutex);
    // Once this returns, no call to the old callback is still running, because eventReached()
    // copies m_notify only under the lock.
    m_done.wait(lock, [this] { return m_delivering == 0; });
    m_notify = std::move(callback);
}

void SpeechService::setInterest(bool wordBoundaries, bool endOfStream)
{
    std::lock_guard lock(m_mutex);
    m_wantWords = wordBoundaries;
    m_wantEnd = endOfStream;
}

std::optional<SpeechEvent> SpeechService::takeEvent()
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    SpeechEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

SpeechStatus SpeechService::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void SpeechService::eventReached(const SpeechEvent& event)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(m_mutex);
        // Events queued before a purge change neither the status nor the pending count.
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
            if (m_pending > 0)
                --m_pending;
            m_status.running = m_pending > 0;
            wanted = m_wantEnd;
            break;
        }
        if (wanted) {
            // When the queue is full, the oldest word event is dropped; only when none is queued
            // does the oldest event of any kind go, so end events outlast words.
            if (m_events.size() >= kMaxQueuedEvents) {
                const auto word = std::find_if(m_events.begin(), m_events.end(),
                    [](const SpeechEvent& queued) { return queued.id == SpeechEventId::WordBoundary; });
                m_events.erase(word != m_events.end() ? word : m_events.begin());
            }
            m_events.push_back(event);
            notify = m_notify;
        }
        // Counted under the lock, so waitUntilDone() and setNotifyCallback() wait for this call to
        // finish.
        if (notify)
            ++m_delivering;
    }
    if (notify) {
        // Called without the lock, so the callback can call takeEvent() or status(), which lock
        // the same non-recursive mutex.
        notify();
        std::lock_guard lock(m_mutex);
        --m_delivering;
    }
    // Notified even without a callback, since m_pending may just have dropped to zero.
    m_done.notify_all();
}

bool SpeechService::isAborted(quint64 generation) const
{
    return m_generation.load() != generation;
}

void SpeechService::run()
{
    for (;;) {
        std::unique_ptr<Item> item;
        {
            std::unique_lock lock(m_mutex);
            // A stop ends the loop even while items are still queued; those items are never
            // spoken.
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            m_activeStream = item->output;
        }
        // An item purged between purge() and here is skipped and sends no end event; purge() has
        // already zeroed m_pending.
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

SynthesisEngine* SpeechService::engineOf(const VoiceToken& voice) const
{
    for (const auto& engine : m_engines) {
        if (engine->name() == voice.engine)
            return engine.get();
    }
    return nullptr;
}

void SpeechService::speakText(Item& item)
{
    AudioStream& stream = *item.output;
    const VoiceToken& voice = *item.voice;
    SynthesisEngine* engine = engineOf(voice);
    // The voice's own rate, converted to the output's.
    const int voiceRate = voice.sampleRate > 0 ? voice.sampleRate : m_nativeRate;
    bool spoken = false;
    if (engine != nullptr) {
        // Converts the voice's mono audio at its own rate to the stream's format, slowed by what
        // the engine asks for at the item's rate.
        PcmPipeline pipeline(AudioFormat(voiceRate, 1), stream.format(), engine->slowDownFor(item.rate));
        // Rules that would grow the text past their bound say nothing at all;
        // whoever asked checks the rules first to tell the user which one.
        std::optional<SpokenText> said = item.rules ? item.rules->apply(item.text) : SpokenText(item.text);
        // When rules apply() gives nothing because the text would grow past their bound, nothing
        // is spoken; the stream is marked incomplete, but the end event still goes out.
        if (pipeline.isValid() && said) {
            item.spoken = std::move(*said);
            ItemSink sink(*this, item, pipeline);
            spoken = engine->synthesize(item.spoken.text(), voice, item.rate, sink);
            // Flushed even after a failed synthesis, so what the pipeline holds is not lost;
            // flush() itself skips writing after a purge.
            sink.flush();
        }
    }
    // A voice without its engine, a format the pipeline cannot make, a failed
    // engine or a purge: the output must not pass for the whole text.
    if (!spoken || isAborted(item.generation))
        stream.markIncomplete();
    // Sent whatever the outcome, so that m_pending drops for failed items too.
    finishItem(item, stream);
}

void SpeechService::playWaveFile(Item& item)
{
    AudioStream& stream = *item.output;
    SF_INFO info {};
    SNDFILE* file = openWaveFile(item.path, info);
    if (file != nullptr && (info.channels == 1 || info.channels == 2)) {
        PcmPipeline pipeline(AudioFormat(info.samplerate, info.channels), stream.format());
        const quint64 generation = item.generation;
        const auto aborted = [this, generation] {
            return isAborted(generation);
        };
        // Room for 4096 interleaved frames of one or two channels.
        std::vector<qint16> input(4096 * size_t(info.channels));
        std::vector<qint16> output;
        bool writing = pipeline.isValid();
        // The loop ends after the flush at end of file, when a write returns false, or on a purge.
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
    // A file that could not be opened again here, for example one removed since speakWaveFile()
    // checked it, leaves the stream marked incomplete.
    if (file != nullptr)
        sf_close(file);
    else
        stream.markIncomplete();
    if (isAborted(item.generation))
        stream.markIncomplete();
    finishItem(item, stream);
}

void SpeechService::finishItem(Item& item, AudioStream& stream)
{
    // Purged items send no end event; purge() has already counted them out of m_pending.
    if (isAborted(item.generation))
        return;
    SpeechEvent end;
    end.id = SpeechEventId::EndInputStream;
    end.generation = item.generation;
    end.itemId = item.id;
    // The stream's frame count after the item's audio, so the end event fires when playback
    // reaches the item's last frame.
    end.streamFrame = stream.framesWritten();
    stream.addEvent(end, *this);
}
