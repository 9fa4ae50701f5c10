#pragma once

#include "audio/AudioFormat.h"
#include "audio/AudioTags.h"
#include "base/EventLog.h"
#include "library/AbstractVoiceEngine.h"
#include "library/PronunciationRules.h"
#include "library/RenderStatistics.h"
#include "library/VoiceSettings.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>

class JobChannel;
class JobRunner;
class PlaybackStream;
class SpeechService;
class Document;

// Why a text was not spoken.
enum class SpeechFailure {
    None,
    NoVoice, // the speech service did not start
    RulesTooLong, // the pronunciation rules would grow the text past its bound
    SpeakingFailed, // the service refused the text or could not resume
};

// What speak() did: the request its words and end are reported for, or why
// nothing is spoken.
struct SpeechResult
{
    SpeechFailure failure = SpeechFailure::None;
    QString detail; // the rule's file and line, for RulesTooLong
    qint64 request = -1;

    bool ok() const { return failure == SpeechFailure::None; }
};

// An audio file to make: the text, where it goes and what comes with it.
struct AudioFileOrder
{
    QString text;
    QString audioFile; // target .wav or .mp3
    OutputFormat format = OutputFormat::Wav;
    AudioTags tags;
    QStringList subtitleFormats; // "srt", "vtt", "lrc" beside the audio
};

// The program's one speech controller, shared by every window with voice
// controls. It lists the voices, applies what the user picks, speaks texts
// and reports each word as it is heard (wordReached) and each text's end
// (finished), and runs jobs (audio creation or reading aloud) on worker
// threads; a job is a JobChannel the job's window and its progress dialog
// watch. It touches no window: windows highlight their own words, enable their
// own buttons and show the failures it returns.
//
// Every text is spoken as a request of its own; its events carry its number,
// so a word always reaches the window that asked for it.
//
// All functions are called on the thread that owns the engine (the
// user-interface thread in the desktop program).
class VoiceEngine final : public QObject, public AbstractVoiceEngine
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceEngine)

public:
    explicit VoiceEngine(EventLog log = EventLog());
    ~VoiceEngine() override;

    // Where failures nobody is told of are written (the document's log).
    void setEventLog(const EventLog& log) { m_log = log; }

    // The engine `document` owns, when it is one of these; null otherwise.
    static VoiceEngine* ofDocument(const Document& document);

    // AbstractVoiceEngine: starts the speech service (false when it cannot
    // start), and stops what is spoken and the job started last.
    bool createVoice() override;
    void stop() override;

    bool hasVoice() const { return m_service != nullptr; }
    // A job started here has not yet made its last report.
    bool hasRunningJob() const;
    // Starts the speech service again, so that it lists the voices installed
    // now, and tells the windows (voicesChanged). Not while a job runs: false then.
    bool reloadVoices();
    SpeechService* service() const { return m_service.get(); }

    // A voice the windows offer: its name as listed and the id it is applied by.
    struct VoiceChoice
    {
        QString name;
        QString id;
    };
    // The installed voices, in the order the windows list them; none without
    // the speech service.
    QList<VoiceChoice> voices() const;

    // Readies the voice for a window that shows voice controls; false when the
    // speech service or its audio output did not start.
    bool prepareVoice();
    // Speaks with the voice `voiceId` (empty: the service's default).
    void applyVoice(const QString& voiceId);
    // Speaks to the audio device in the quality of `formatNumber` (see AudioFormat.h).
    void applyAudioQuality(int formatNumber);
    // Rate -10..10 and volume 0..100 of the voice.
    void setRate(int rate);
    void setVolume(int volume);

    // Speaks `text`; its words are reported at `offset` plus their place in it.
    SpeechResult speak(const QString& text, int offset = 0);
    // The rules every later text and audio file is spoken with.
    void setPronunciationRules(const PronunciationRules& rules);
    bool playWave(const QString& path);

    // The quality spoken texts and new audio files take; false when the format
    // is not one the audio device can play.
    bool setAudioFormat(AudioFormat format);
    AudioFormat audioFormat() const;
    // The audio device texts are spoken to.
    std::shared_ptr<PlaybackStream> audioDevice() const { return m_audioDevice; }

    // The figures of the last audio creation, and whether it replaced its
    // audio file: only then do they belong to the chapter.
    const RenderStatistics& stats() const { return m_stats; }
    bool audioCreated() const { return m_audioCreated; }

    // Start `job` (made on this thread, its watchers connected: the worker
    // reports from the start) on a worker thread and return at once; the
    // runner deletes it when the worker is done. A job waits for the worker of
    // a previous (cancelled) job to finish first. readAloud() watches what is
    // being spoken (speak() it first) until it has been heard.
    void createAudioFile(JobChannel* job, AudioFileOrder order);
    void readAloud(JobChannel* job);
    // Cancels `job` and stops what is being spoken.
    void cancelJob(JobChannel* job);
    // Waits until no worker runs (used at exit and by tests).
    void waitForJobs();

    // The type of the notification the engine posts itself per speech event.
    static QEvent::Type speechNotifyEventType();

signals:
    // A word of `request` is heard: its place in the text as given to speak(),
    // plus the offset.
    void wordReached(qint64 request, int position, int length);
    // `request` has been spoken to its end.
    void finished(qint64 request);
    // Speech was stopped and the running job, if any, cancelled.
    void stopped();
    // The installed voices changed: windows fill their voice lists again.
    void voicesChanged();

protected:
    void customEvent(QEvent* event) override;

private:
    void handleSpeechEvent();
    void adopt(JobChannel* job);

    EventLog m_log;
    std::shared_ptr<PlaybackStream> m_audioDevice;
    RenderStatistics m_stats;
    std::shared_ptr<const PronunciationRules> m_rules;
    bool m_audioCreated = false;
    std::map<qint64, int> m_offsets; // of the requests spoken, until their end
    bool m_stoppedBeforeJob = false; // the user stopped speech since the last job started
    QPointer<JobChannel> m_currentJob;
    std::unique_ptr<JobRunner> m_jobs;
    // Declared last: stopped first, before anything its threads may call.
    std::unique_ptr<SpeechService> m_service;
};
