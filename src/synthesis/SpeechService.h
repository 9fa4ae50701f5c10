#pragma once

#include "audio/AudioStream.h"
#include "audio/SpeechEvent.h"
#include "library/PronunciationRules.h"
#include "synthesis/VoiceToken.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class PlaybackStream;
class SynthesisEngine;

// Results of the speech service: 0 is success, negative is failure.
inline constexpr int kSpeechOk = 0;
inline constexpr int kSpeechFailed = -1;
inline constexpr int kSpeechBadFile = -2;

// What the service is doing: the word last heard (offset and length in UTF-16
// units of the text being spoken) and whether anything is still queued.
struct SpeechStatus
{
    bool running = false;
    qint32 wordPos = 0;
    qint32 wordLen = 0;
};

// The speech service: the voices of its synthesis engines (espeak-ng, unless
// others are given) behind one queue. One speech thread owns the engines; as
// espeak-ng's interface is process-wide, there is at most one service in a
// process. Texts queue and are spoken one after the other, each with the voice
// selected when it was queued, into the output it was queued for; a purge drops
// everything queued and cuts off what is being spoken. Thread-safe.
class SpeechService final : public SpeechEventSink
{
    Q_DISABLE_COPY_MOVE(SpeechService)

public:
    // Starts the service; null with `error` filled when the synthesiser cannot
    // start or another service is running.
    static std::unique_ptr<SpeechService> create(QString* error = nullptr);
    // The same with the given engines; their voices are listed together. The
    // service fails only when no engine starts.
    static std::unique_ptr<SpeechService> create(
        std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error = nullptr);
    ~SpeechService() override;

    // Installed voices: the one for the user's language first, then by name.
    const std::vector<std::unique_ptr<VoiceToken>>& voices() const { return m_voices; }
    const VoiceToken* voiceById(const QString& id) const;
    // Why voices an engine found cannot be used (a voice that fails its
    // checks, a runtime that does not load), one message each.
    const QStringList& problems() const { return m_problems; }
    const VoiceToken* voiceByName(const QString& name) const;
    // The voice a chapter naming `name` gets: the exact name, else the first
    // whose name begins with it, else the synthesiser's name for a voice.
    const VoiceToken* voiceMatching(const QString& name) const;
    const VoiceToken* voice() const;
    // Takes effect from the next queued text; null selects the default voice.
    void setVoice(const VoiceToken* token);

    // Rate -10..10: 0 is the normal speed, 10 three times as fast, -10 a third.
    int rate() const { return m_rate.load(); }
    bool setRate(int rate);
    // Volume 0..100; applies at once.
    int volume() const { return m_volume.load(); }
    bool setVolume(int volume);

    // The audio output used for requests that name none: the default audio
    // device in the synthesiser's own format.
    std::shared_ptr<AudioStream> defaultOutput();

    // Queues `text` (taken literally) to be spoken into `output` (the default
    // output when null) and returns at once: the request's id (> 0), which its
    // events carry, or a negative failure code. The request keeps its own copy
    // of the text and its output, whatever the caller does with them meanwhile.
    // With `rules`, the engine speaks the text as the rules change it (applied
    // on the speech thread), and word events still name ranges of `text`; the
    // words spoken from one replacement give one event for what it replaced.
    qint64 speak(const QString& text, std::shared_ptr<AudioStream> output = {},
        std::shared_ptr<const PronunciationRules> rules = {});
    // Queues a WAV file to be played through `output` (the default when null):
    // the request's id, or kSpeechBadFile when the file cannot be played.
    qint64 speakWaveFile(const QString& path, std::shared_ptr<AudioStream> output = {});
    // Drops everything queued and stops what is being spoken or played.
    void purge();
    int resume() { return kSpeechOk; }
    // Waits until nothing is queued; false when `timeoutMs` (>= 0) passed first.
    bool waitUntilDone(int timeoutMs = -1);

    // Called on the service's threads each time an event has been queued.
    void setNotifyCallback(std::function<void()> callback);
    // Which events are queued.
    void setInterest(bool wordBoundaries, bool endOfStream);
    // Takes the oldest queued event.
    std::optional<SpeechEvent> takeEvent();
    SpeechStatus status() const;

    // Sample rate of the default voice's own output, which the default output uses.
    int nativeSampleRate() const { return m_nativeRate; }

    void eventReached(const SpeechEvent& event) override;

private:
    struct Item;
    class ItemSink;

    SpeechService();
    bool start(std::vector<std::unique_ptr<SynthesisEngine>> engines, QString* error);
    void startEngines(QString* error);
    void run();
    void speakText(Item& item);
    void playWaveFile(Item& item);
    void finishItem(Item& item, AudioStream& stream);
    SynthesisEngine* engineOf(const VoiceToken& voice) const;
    bool isAborted(quint64 generation) const;
    std::shared_ptr<AudioStream> defaultOutputLocked();
    qint64 enqueue(std::unique_ptr<Item> item);

    std::vector<std::unique_ptr<VoiceToken>> m_voices;
    QStringList m_problems; // fixed once started
    int m_nativeRate = 22050;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // speech thread waits for items
    std::condition_variable m_done; // waitUntilDone waits
    std::deque<std::unique_ptr<Item>> m_queue;
    int m_pending = 0;
    int m_delivering = 0; // notifications being made
    quint64 m_nextItemId = 1;
    std::shared_ptr<PlaybackStream> m_defaultOutput;
    std::shared_ptr<AudioStream> m_activeStream; // being written by the speech thread
    // Every output a request named: a device may still hold events for this
    // service after the request ended, so a purge (and the destructor) purges them all.
    std::vector<std::weak_ptr<AudioStream>> m_usedOutputs;
    const VoiceToken* m_voice = nullptr;
    std::deque<SpeechEvent> m_events;
    std::function<void()> m_notify;
    bool m_wantWords = false;
    bool m_wantEnd = false;
    SpeechStatus m_status;
    bool m_stop = false;

    std::atomic<int> m_rate {0};
    std::atomic<int> m_volume {100};
    std::atomic<quint64> m_generation {1};

    // Speech thread only (the list itself is fixed once started).
    std::vector<std::unique_ptr<SynthesisEngine>> m_engines;

    std::thread m_thread;
};
