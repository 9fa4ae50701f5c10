/*
 * Drives espeak-ng in synchronous mode. start initialises the library once per process under
 * g_startMutex and copies the cached voice list. synthesize applies the voice and rate only when
 * they change. It then publishes the engine in g_speaking and the per-call Synthesis in
 * m_synthesis while espeak_Synth runs. espeak_Synth calls synthCallback, which forwards to
 * onSynth; onSynth turns word events into UTF-16 ranges and passes them and the samples to the
 * sink.
 */
#include "synthesis/EspeakEngine.h"

#include <QCoreApplication>
#include <QLocale>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The synthesiser speaks this many words a minute at rate 0; rate +-10 is
// three times as fast or slow, in geometric steps.
constexpr double kNormalWordsPerMinute = 175.0;
constexpr int kSlowestNativeWordsPerMinute = 80;
// Buffer length handed to espeak_Initialize; audio reaches the callback in chunks of about this
// length.
constexpr int kChunkMilliseconds = 100;

// The synthesiser is started once per process, on the first engine's thread.
std::mutex g_startMutex;
bool g_initialised = false; // guarded by g_startMutex
int g_nativeRate = 0;
std::vector<VoiceToken> g_voiceList;
// The engine whose synthesis is running: the callback has no user pointer.
std::atomic<EspeakEngine*> g_speaking {nullptr};

double wordsPerMinute(int rate)
{
    // Rate 0 gives 175, rate 10 gives 525, rate -5 about 101 and rate -10 about 58.3 words a
    // minute.
    return kNormalWordsPerMinute * std::pow(3.0, rate / 10.0);
}

// Maps code point positions (1-based, as the synthesiser reports them) to
// UTF-16 offsets of the text, walking forward from the last position.
class TextPositionMap final
{
public:
    explicit TextPositionMap(const QString& text)
        : m_text(text)
    {
    }

    qint32 utf16Offset(int codePoint)
    {
        // Example: for the text "a", a surrogate pair, "b", code point 3 is "b"; the walk steps
        // one unit for "a" and two for the pair, giving offset 3.
        const int target = std::max(codePoint - 1, 0);
        // Positions normally rise, so the walk resumes from the cached place; a position behind it
        // restarts from the start of the text.
        if (target < m_codePoint) {
            m_codePoint = 0;
            m_utf16 = 0;
        }
        while (m_codePoint < target && m_utf16 < m_text.size()) {
            // A high surrogate at the very end counts as one unit, so the walk never passes the
            // end of the text.
            m_utf16 += (m_text.at(m_utf16).isHighSurrogate() && m_utf16 + 1 < m_text.size()) ? 2 : 1;
            ++m_codePoint;
        }
        return qint32(m_utf16);
    }

    qint32 utf16Length(qint32 offset, int codePoints) const
    {
        qsizetype position = offset;
        for (int i = 0; i < codePoints && position < m_text.size(); ++i)
            position += (m_text.at(position).isHighSurrogate() && position + 1 < m_text.size()) ? 2 : 1;
        return qint32(position - offset);
    }

private:
    // The map holds only a reference, so the text must outlive it; synthesize keeps both within
    // one call.
    const QString& m_text;
    int m_codePoint = 0;
    qsizetype m_utf16 = 0;
};

int synthCallback(short* samples, int count, espeak_EVENT* events)
{
    EspeakEngine* engine = g_speaking.load();
    // Returning 1 tells espeak-ng to stop synthesis; with no engine speaking, nothing can take the
    // audio.
    return engine == nullptr ? 1 : engine->onSynth(samples, count, events);
}

// Reads the installed voices (synthesiser started).
std::vector<VoiceToken> listVoices(int sampleRate)
{
    std::vector<VoiceToken> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
        const espeak_VOICE* voice = list[i];
        VoiceToken token;
        token.engine = u"espeak-ng"_s;
        token.wordEvents = true;
        token.sampleRate = sampleRate;
        token.id = QString::fromUtf8(voice->identifier);
        token.name = QString::fromUtf8(voice->name).replace(u'_', u' ');
        // The languages list is a priority byte followed by the name.
        if (voice->languages != nullptr && voice->languages[0] != 0)
            token.language = QString::fromUtf8(voice->languages + 1).toLower();
        voices.push_back(token);
    }
    return voices;
}

} // namespace

struct EspeakEngine::Synthesis
{
    SynthesisSink& sink;
    TextPositionMap positions;
};

EspeakEngine::~EspeakEngine()
{
    EspeakEngine* self = this;
    // Clears the global only if it still names this engine, so another engine's synthesis is left
    // untouched.
    g_speaking.compare_exchange_strong(self, nullptr);
}

QString EspeakEngine::name() const
{
    return u"espeak-ng"_s;
}

bool EspeakEngine::start(QString* error)
{
    std::lock_guard lock(g_startMutex);
    if (!g_initialised) {
        const int rate
            = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMilliseconds, nullptr, espeakINITIALIZE_DONT_EXIT);
        // espeak_Initialize returns the sample rate on success; on failure g_initialised stays
        // false, so the next start tries again.
        if (rate > 0) {
            g_initialised = true;
            g_nativeRate = rate;
            espeak_SetSynthCallback(synthCallback);
            g_voiceList = listVoices(rate);
        }
    }
    m_voices = g_voiceList;
    if (m_voices.empty() && error)
        *error = QCoreApplication::translate(
            "EspeakEngine", "The speech synthesiser could not be started (no voices installed).");
    return !m_voices.empty();
}

double EspeakEngine::slowDownFor(int rate) const
{
    // Below the synthesiser's slowest speed the audio itself is slowed down.
    return std::min(1.0, wordsPerMinute(rate) / kSlowestNativeWordsPerMinute);
}

bool EspeakEngine::synthesize(const QString& text, const VoiceToken& voice, int rate, SynthesisSink& sink)
{
    if (voice.id != m_appliedVoice) {
        espeak_SetVoiceByName(voice.id.toUtf8().constData());
        m_appliedVoice = voice.id;
        m_appliedRate = 1000; // a new voice resets the speed
    }
    if (rate != m_appliedRate) {
        // Speeds below 80 words a minute are clamped: rate -10 gives 58 but sends 80, and
        // slowDownFor covers the rest.
        const int native = std::max(int(std::lround(wordsPerMinute(rate))), kSlowestNativeWordsPerMinute);
        espeak_SetParameter(espeakRATE, native, 0);
        m_appliedRate = rate;
    }
    const QByteArray utf8 = text.toUtf8();
    // The Synthesis lives on this stack frame and is reachable only while espeak_Synth runs and
    // calls back synchronously.
    Synthesis synthesis {sink, TextPositionMap(text)};
    m_synthesis = &synthesis;
    g_speaking = this;
    // The length includes the terminating null; position 0 with POS_CHARACTER starts at the first
    // character.
    const espeak_ERROR status = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
        espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    g_speaking = nullptr;
    m_synthesis = nullptr;
    return status == EE_OK;
}

int EspeakEngine::onSynth(const short* samples, int count, const void* rawEvents)
{
    Synthesis* synthesis = m_synthesis;
    // This is checked on every chunk, so an abort stops synthesis within about one chunk.
    if (synthesis == nullptr || synthesis->sink.isAborted())
        return 1;
    for (auto* event = static_cast<const espeak_EVENT*>(rawEvents);
         event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD)
            continue;
        const qint32 position = synthesis->positions.utf16Offset(event->text_position);
        synthesis->sink.wordStarts(
            position, synthesis->positions.utf16Length(position, event->length), quint64(std::max(event->sample, 0)));
    }
    // A call without samples carries events only; returning 0 lets synthesis continue.
    if (samples == nullptr || count <= 0)
        return 0;
    return synthesis->sink.writeAudio(samples, count) ? 0 : 1;
}
