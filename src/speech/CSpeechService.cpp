#include "speech/CSpeechService.h"

#include "speech/CPcmPipeline.h"
#include "speech/CPlaybackStream.h"

#include <QFile>
#include <QLocale>

#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <future>

using namespace Qt::StringLiterals;

namespace {

// The synthesiser speaks this many words a minute at rate 0; rate +-10 is
// three times as fast or slow, in geometric steps.
constexpr double kNormalWordsPerMinute = 175.0;
constexpr int kSlowestNativeWordsPerMinute = 80;
constexpr int kChunkMilliseconds = 100;
// Events kept for a window that does not take them (older words are dropped).
constexpr size_t kMaxQueuedEvents = 8192;

// The synthesiser's interface is process-wide: one service at a time, and the
// synthesiser is started once per process and never stopped.
std::mutex g_instanceMutex;
CSpeechService* g_owner = nullptr; // guarded by g_instanceMutex
std::atomic<CSpeechService*> g_speaking {nullptr}; // the service whose thread runs
bool g_initialised = false;
int g_nativeRate = 0;
std::vector<CVoiceToken> g_voiceList;

// Maps code point positions (1-based, as the synthesiser reports them) to
// UTF-16 offsets of the text, walking forward from the last position.
class CTextPositionMap final
{
public:
    explicit CTextPositionMap(const QString& text)
        : m_text(text)
    {
    }

    qint32 Utf16Offset(int codePoint)
    {
        const int target = std::max(codePoint - 1, 0);
        if (target < m_codePoint) {
            m_codePoint = 0;
            m_utf16 = 0;
        }
        while (m_codePoint < target && m_utf16 < m_text.size()) {
            m_utf16 += (m_text.at(m_utf16).isHighSurrogate() && m_utf16 + 1 < m_text.size()) ? 2 : 1;
            ++m_codePoint;
        }
        return qint32(m_utf16);
    }

    qint32 Utf16Length(qint32 offset, int codePoints) const
    {
        qsizetype position = offset;
        for (int i = 0; i < codePoints && position < m_text.size(); ++i)
            position += (m_text.at(position).isHighSurrogate() && position + 1 < m_text.size()) ? 2 : 1;
        return qint32(position - offset);
    }

private:
    const QString& m_text;
    int m_codePoint = 0;
    qsizetype m_utf16 = 0;
};

int SynthCallback(short* samples, int count, espeak_EVENT* events);

} // namespace

struct CSpeechService::Item
{
    enum class Kind { Text, WaveFile };
    Kind kind = Kind::Text;
    QString text; // or the file path
    QByteArray utf8;
    std::shared_ptr<CAudioStream> output;
    quint64 generation = 0;
    quint64 id = 0;
};

// State of the text being synthesised, seen by the synthesiser's callback.
struct CSpeechService::Synthesis
{
    Item* item;
    CAudioStream* stream;
    CPcmPipeline* pipeline;
    CTextPositionMap* positions;
    quint64 baseFrame;
    std::vector<qint16> buffer;
    std::function<bool()> aborted;
};

namespace {

int SynthCallback(short* samples, int count, espeak_EVENT* events)
{
    CSpeechService* service = g_speaking.load();
    return service == nullptr ? 1 : service->OnSynth(samples, count, events);
}

} // namespace

namespace {

// Reads the installed voices (speech thread, synthesiser started).
std::vector<CVoiceToken> ListVoices()
{
    std::vector<CVoiceToken> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
        const espeak_VOICE* voice = list[i];
        CVoiceToken token;
        token.engine = u"espeak-ng"_s;
        token.wordEvents = true;
        token.id = QString::fromUtf8(voice->identifier);
        token.name = QString::fromUtf8(voice->name).replace(u'_', u' ');
        // The languages list is a priority byte followed by the name.
        if (voice->languages != nullptr && voice->languages[0] != 0)
            token.language = QString::fromUtf8(voice->languages + 1).toLower();
        voices.push_back(token);
    }
    // The voice of the user's language first, so that item 0 is a sensible default.
    QString tag = QLocale::system().bcp47Name().toLower();
    if (tag.isEmpty() || tag == u"c"_s)
        tag = u"en"_s;
    const QString primary = tag.section(u'-', 0, 0);
    const auto rank = [&](const CVoiceToken& voice) {
        if (voice.language == tag)
            return 0;
        if (voice.language == primary)
            return 1;
        if (voice.language.section(u'-', 0, 0) == primary)
            return 2;
        return 3;
    };
    std::stable_sort(voices.begin(), voices.end(), [&](const CVoiceToken& a, const CVoiceToken& b) {
        const int rankA = rank(a);
        const int rankB = rank(b);
        if (rankA != rankB)
            return rankA < rankB;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return voices;
}

} // namespace

std::unique_ptr<CSpeechService> CSpeechService::Create(QString* error)
{
    std::unique_ptr<CSpeechService> service(new CSpeechService);
    if (!service->Start(error))
        return nullptr;
    return service;
}

bool CSpeechService::Start(QString* error)
{
    {
        std::lock_guard lock(g_instanceMutex);
        if (g_owner != nullptr) {
            if (error)
                *error = u"The speech service is already in use in this process."_s;
            return false;
        }
        g_owner = this;
    }
    // The synthesiser is started on the speech thread, which owns it from then on.
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    m_thread = std::thread([this, &started] {
        {
            std::lock_guard lock(g_instanceMutex);
            if (!g_initialised) {
                const int rate = espeak_Initialize(
                    AUDIO_OUTPUT_SYNCHRONOUS, kChunkMilliseconds, nullptr, espeakINITIALIZE_DONT_EXIT);
                if (rate > 0) {
                    g_initialised = true;
                    g_nativeRate = rate;
                    espeak_SetSynthCallback(SynthCallback);
                    g_voiceList = ListVoices();
                    for (CVoiceToken& voice : g_voiceList)
                        voice.sampleRate = rate;
                }
            }
            if (g_initialised) {
                m_nativeRate = g_nativeRate;
                for (const CVoiceToken& voice : g_voiceList)
                    m_voices.push_back(std::make_unique<CVoiceToken>(voice));
            }
        }
        const bool ok = !m_voices.empty();
        started.set_value(ok);
        if (ok)
            Run();
    });
    if (!result.get()) {
        m_thread.join();
        if (error)
            *error = u"The speech synthesiser could not be started (no voices installed)."_s;
        std::lock_guard lock(g_instanceMutex);
        g_owner = nullptr;
        return false;
    }
    return true;
}

CSpeechService::~CSpeechService()
{
    if (m_thread.joinable()) {
        Purge();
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

const CVoiceToken* CSpeechService::VoiceById(const QString& id) const
{
    for (const auto& voice : m_voices) {
        if (voice->id == id)
            return voice.get();
    }
    return nullptr;
}

const CVoiceToken* CSpeechService::VoiceByName(const QString& name) const
{
    for (const auto& voice : m_voices) {
        if (voice->name.compare(name, Qt::CaseInsensitive) == 0)
            return voice.get();
    }
    return nullptr;
}

const CVoiceToken* CSpeechService::Voice() const
{
    std::lock_guard lock(m_mutex);
    return m_voice != nullptr ? m_voice : m_voices.front().get();
}

void CSpeechService::SetVoice(const CVoiceToken* token)
{
    std::lock_guard lock(m_mutex);
    m_voice = token;
}

bool CSpeechService::SetRate(int rate)
{
    if (rate < -10 || rate > 10)
        return false;
    m_rate = rate;
    return true;
}

bool CSpeechService::SetVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return false;
    m_volume = volume;
    return true;
}

std::shared_ptr<CAudioStream> CSpeechService::DefaultOutputLocked()
{
    if (!m_defaultOutput)
        m_defaultOutput = CPlaybackStream::CreateDefault(CAudioFormat(m_nativeRate, 1));
    return m_defaultOutput;
}

std::shared_ptr<CAudioStream> CSpeechService::DefaultOutput()
{
    std::lock_guard lock(m_mutex);
    return DefaultOutputLocked();
}

qint64 CSpeechService::Enqueue(std::unique_ptr<Item> item)
{
    qint64 id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return kSpeechFailed;
        if (!item->output)
            item->output = DefaultOutputLocked();
        std::erase_if(m_usedOutputs, [](const std::weak_ptr<CAudioStream>& used) { return used.expired(); });
        if (std::none_of(m_usedOutputs.begin(), m_usedOutputs.end(),
                [&item](const std::weak_ptr<CAudioStream>& used) { return used.lock() == item->output; }))
            m_usedOutputs.push_back(item->output);
        item->generation = m_generation.load();
        item->id = m_nextItemId++;
        id = qint64(item->id);
        m_queue.push_back(std::move(item));
        ++m_pending;
        m_status.running = true;
    }
    m_wake.notify_all();
    return id;
}

qint64 CSpeechService::Speak(const QString& text, std::shared_ptr<CAudioStream> output)
{
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::Text;
    // A block of its own: the speech thread reads it while the caller's copy
    // may be changed or freed on another thread.
    item->text = QString(text.constData(), text.size());
    item->utf8 = text.toUtf8();
    item->output = std::move(output);
    return Enqueue(std::move(item));
}

qint64 CSpeechService::SpeakWaveFile(const QString& path, std::shared_ptr<CAudioStream> output)
{
    // Check the file now, so that the caller learns of a bad file.
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr)
        return kSpeechBadFile;
    sf_close(file);
    if (info.channels < 1 || info.channels > 2)
        return kSpeechBadFile;
    auto item = std::make_unique<Item>();
    item->kind = Item::Kind::WaveFile;
    item->text = QString(path.constData(), path.size());
    item->output = std::move(output);
    return Enqueue(std::move(item));
}

void CSpeechService::Purge()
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
        stream->Purge();
    m_done.notify_all();
}

bool CSpeechService::WaitUntilDone(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Also waits for notifications in flight, so that a caller sees every event
    // of what was spoken once this returns.
    const auto done = [this] {
        return m_pending == 0 && m_delivering == 0;
    };
    if (timeoutMs < 0) {
        m_done.wait(lock, done);
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

void CSpeechService::SetNotifyCallback(std::function<void()> callback)
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_delivering == 0; });
    m_notify = std::move(callback);
}

void CSpeechService::SetInterest(bool wordBoundaries, bool endOfStream)
{
    std::lock_guard lock(m_mutex);
    m_wantWords = wordBoundaries;
    m_wantEnd = endOfStream;
}

std::optional<CSpeechEvent> CSpeechService::TakeEvent()
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    CSpeechEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

CSpeechStatus CSpeechService::Status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void CSpeechService::EventReached(const CSpeechEvent& event)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(m_mutex);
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
            if (m_events.size() >= kMaxQueuedEvents) {
                const auto word = std::find_if(m_events.begin(), m_events.end(),
                    [](const CSpeechEvent& queued) { return queued.id == SpeechEventId::WordBoundary; });
                m_events.erase(word != m_events.end() ? word : m_events.begin());
            }
            m_events.push_back(event);
            notify = m_notify;
        }
        if (notify)
            ++m_delivering;
    }
    if (notify) {
        notify();
        std::lock_guard lock(m_mutex);
        --m_delivering;
    }
    m_done.notify_all();
}

bool CSpeechService::IsAborted(quint64 generation) const
{
    return m_generation.load() != generation;
}

void CSpeechService::Run()
{
    g_speaking = this;
    for (;;) {
        std::unique_ptr<Item> item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            m_activeStream = item->output;
        }
        if (!IsAborted(item->generation)) {
            switch (item->kind) {
            case Item::Kind::Text:
                SpeakText(*item);
                break;
            case Item::Kind::WaveFile:
                PlayWaveFile(*item);
                break;
            }
        }
        std::lock_guard lock(m_mutex);
        m_activeStream.reset();
    }
    g_speaking = nullptr;
}

void CSpeechService::ApplyVoiceAndRate()
{
    const CVoiceToken* voice = Voice();
    if (voice != m_appliedVoice) {
        espeak_SetVoiceByName(voice->id.toUtf8().constData());
        m_appliedVoice = voice;
        m_appliedRate = 1000; // a new voice resets the speed
    }
    const int rate = m_rate.load();
    if (rate != m_appliedRate) {
        const double wordsPerMinute = kNormalWordsPerMinute * std::pow(3.0, rate / 10.0);
        // Below the synthesiser's slowest speed the audio itself is slowed down.
        const int native = std::max(int(std::lround(wordsPerMinute)), kSlowestNativeWordsPerMinute);
        m_slowDown = std::min(1.0, wordsPerMinute / kSlowestNativeWordsPerMinute);
        espeak_SetParameter(espeakRATE, native, 0);
        m_appliedRate = rate;
    }
}

void CSpeechService::SpeakText(Item& item)
{
    ApplyVoiceAndRate();
    CAudioStream& stream = *item.output;
    // The voice's own rate, converted to the output's.
    const int voiceRate = m_appliedVoice->sampleRate > 0 ? m_appliedVoice->sampleRate : m_nativeRate;
    CPcmPipeline pipeline(CAudioFormat(voiceRate, 1), stream.Format(), m_slowDown);
    CTextPositionMap positions(item.text);
    const quint64 generation = item.generation;
    Synthesis synthesis {&item, &stream, &pipeline, &positions, stream.FramesWritten(), {}, [this, generation] {
                             return IsAborted(generation);
                         }};
    if (pipeline.IsValid()) {
        m_synthesis = &synthesis;
        espeak_Synth(item.utf8.constData(), size_t(item.utf8.size()) + 1, 0, POS_CHARACTER, 0,
            espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
        m_synthesis = nullptr;
        synthesis.buffer.clear();
        pipeline.Flush(synthesis.buffer);
        if (!synthesis.buffer.empty() && !IsAborted(generation))
            stream.Write(synthesis.buffer.data(), qsizetype(synthesis.buffer.size()) / stream.Format().Channels(),
                synthesis.aborted);
    }
    FinishItem(item, stream);
}

int CSpeechService::OnSynth(const short* samples, int count, const void* rawEvents)
{
    Synthesis* synthesis = m_synthesis;
    if (synthesis == nullptr || synthesis->aborted())
        return 1;
    const Item& item = *synthesis->item;
    for (auto* event = static_cast<const espeak_EVENT*>(rawEvents);
         event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD)
            continue;
        CSpeechEvent word;
        word.id = SpeechEventId::WordBoundary;
        word.generation = item.generation;
        word.itemId = item.id;
        word.wordPos = synthesis->positions->Utf16Offset(event->text_position);
        word.wordLen = synthesis->positions->Utf16Length(word.wordPos, event->length);
        word.streamFrame
            = synthesis->baseFrame + quint64(std::llround(double(event->sample) * synthesis->pipeline->FrameRatio()));
        synthesis->stream->AddEvent(word, *this);
    }
    if (samples == nullptr || count <= 0)
        return 0;
    synthesis->buffer.clear();
    synthesis->pipeline->Process(samples, count, float(m_volume.load()) / 100.0f, synthesis->buffer);
    if (synthesis->buffer.empty())
        return 0;
    const qsizetype frames = qsizetype(synthesis->buffer.size()) / synthesis->stream->Format().Channels();
    return synthesis->stream->Write(synthesis->buffer.data(), frames, synthesis->aborted) ? 0 : 1;
}

void CSpeechService::PlayWaveFile(Item& item)
{
    CAudioStream& stream = *item.output;
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(item.text).constData(), SFM_READ, &info);
    if (file != nullptr && (info.channels == 1 || info.channels == 2)) {
        CPcmPipeline pipeline(CAudioFormat(info.samplerate, info.channels), stream.Format());
        const quint64 generation = item.generation;
        const auto aborted = [this, generation] {
            return IsAborted(generation);
        };
        std::vector<qint16> input(4096 * size_t(info.channels));
        std::vector<qint16> output;
        bool writing = pipeline.IsValid();
        while (writing && !aborted()) {
            const sf_count_t read = sf_readf_short(file, input.data(), 4096);
            output.clear();
            if (read <= 0)
                pipeline.Flush(output);
            else
                pipeline.Process(input.data(), qsizetype(read), float(m_volume.load()) / 100.0f, output);
            if (!output.empty())
                writing = stream.Write(output.data(), qsizetype(output.size()) / stream.Format().Channels(), aborted);
            if (read <= 0)
                break;
        }
    }
    if (file != nullptr)
        sf_close(file);
    FinishItem(item, stream);
}

void CSpeechService::FinishItem(Item& item, CAudioStream& stream)
{
    if (IsAborted(item.generation))
        return;
    CSpeechEvent end;
    end.id = SpeechEventId::EndInputStream;
    end.generation = item.generation;
    end.itemId = item.id;
    end.streamFrame = stream.FramesWritten();
    stream.AddEvent(end, *this);
}
