#pragma once

#include "audio/AudioFormat.h"
#include "audio/AudioTags.h"
#include "audio/TempFileName.h"
#include "base/EventLog.h"
#include "base/Prompt.h"
#include "gui/voice/VoiceControls.h"
#include "library/AbstractVoiceEngine.h"
#include "library/PronunciationRules.h"
#include "library/RenderStatistics.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>

class JobProgressDialog;
class JobChannel;
class JobRunner;
class PlaybackStream;
class SpeechService;
class Document;
class QWidget;

// The program's one voice engine, shared by every window with voice controls.
// It offers the voices to list (the windows fill their own lists), applies
// what the user picks, speaks an editor's text with each word highlighted
// while it is heard, and runs jobs (audio creation or reading aloud) on worker
// threads.
//
// Every text is spoken as a request of its own: the request names its output
// (the audio device in the chosen quality, or a job's file) and, when it is an
// editor's text, the editor and offset its words are highlighted at. Speech
// events carry their request, so a word always lands in the editor that asked
// for it, whichever window set up its controls last; speechEvent() tells
// windows what was handled.
//
// All functions are called on the user-interface thread.
class VoiceEngine final : public QObject, public AbstractVoiceEngine
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceEngine)

public:
    // Without a prompt, messages go to the standard error output until the
    // document hands the engine its prompt (voiceEngineFor).
    VoiceEngine();
    explicit VoiceEngine(Prompt& prompt);
    ~VoiceEngine() override;

    void setPrompt(Prompt& prompt);

    // The engine `document` owns, when it is one of these; null otherwise.
    static VoiceEngine* ofDocument(const Document& document);

    // AbstractVoiceEngine
    bool createVoice() override { return createSpeechVoice() >= 0; }
    void stop() override;

    // Starts the speech service; a negative code when it cannot start.
    int createSpeechVoice();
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

    // Readies the voice for a window that shows voice controls: 1 = ready,
    // 0 = failed (after the error message).
    int prepareVoice();
    // Speaks with the voice `voiceId` (empty: the service's default).
    void applyVoice(const QString& voiceId);
    // Speaks to the audio device in the quality of `formatNumber` (see AudioFormat.h).
    void applyAudioQuality(int formatNumber);
    // Rate -10..10 and volume 0..100 of the voice; speedText() and
    // volumeText() show them.
    void setRate(int rate);
    void setVolume(int volume);

    // Speak the whole text, or from the caret, or a given text: 0 or a
    // negative failure code (after "Speaking error").
    int speakAll(QPlainTextEdit* editor);
    int speakFromCursor(QPlainTextEdit* editor);
    int speakText(const QString& text);
    // The rules every later text and audio file is spoken with.
    void setPronunciationRules(const PronunciationRules& rules);
    void playWave(const QString& path);

    // Enables or disables the buttons of the job's owner window.
    void enableButtons(bool on);

    void loadTextFile(QPlainTextEdit* editor, const QString& path);
    bool saveTextFile(QPlainTextEdit* editor, const QString& path);
    // Loads the book's own text of a library text file when the user agrees;
    // false when the file is no such book or the user wants all of it.
    bool loadLibraryTextFile(QPlainTextEdit* editor, const QString& path);
    // File choosers: 1 = chosen (`path` changed), 2 = cancelled. A text
    // file of the free e-text library may be loaded without its header,
    // licence and picture markers (the user is asked); then `path` stays as
    // it was, so the chosen file is never overwritten with less.
    int chooseTextFile(QPlainTextEdit* editor, QString& path);
    int chooseAudioFile(QString& path);
    // See speech/TempFileName.h.
    static QString makeTempFileName(const QString& path) { return ::makeTempFileName(path); }

    QString speedText() const { return m_speedText; }
    QString volumeText() const { return m_volumeText; }

    // Messages of the engine and its jobs, through the prompt.
    void showMessage(const QString& text, const QString& caption, PromptIcon icon) const;
    bool openWithDesktop(const QString& address) const;

    // The quality spoken texts and new audio files take; false when the format
    // is not one the audio device can play.
    bool setAudioFormat(AudioFormat format);
    AudioFormat audioFormat() const;
    // The audio device texts are spoken to.
    std::shared_ptr<PlaybackStream> audioDevice() const { return m_audioDevice; }

    RenderStatistics& stats() { return m_stats; }
    const RenderStatistics& stats() const { return m_stats; }
    // Whether the last audio creation replaced its audio file: only then do its
    // statistics belong to the chapter.
    bool audioCreated() const { return m_audioCreated; }
    void setAudioCreated(bool created) { m_audioCreated = created; }

    // The job's owner window, editor, audio file and output format (1 = MP3).
    void setJob(const VoiceControls& owner, QPlainTextEdit* editor, const QString& audioFile, int outputFormat);
    // The tags the next audio file gets, and the subtitle files written with it.
    void setAudioTags(const AudioTags& tags) { m_audioTags = tags; }
    void setSubtitleFormats(const QStringList& formats) { m_subtitleFormats = formats; }
    QString jobAudioFile() const { return m_audioFile; }
    int jobOutputFormat() const { return m_outputFormat; }
    QPlainTextEdit* jobEditor() const { return m_jobEditor; }

    // The progress dialog of the next job started; it hears that job only.
    void setProgressDialog(JobProgressDialog* dialog);
    JobProgressDialog* progressDialog() const;

    // Start the job on a worker thread and return at once; the worker reports to
    // the progress dialog and closes it. A job waits for the worker of a
    // previous (cancelled) job to finish first.
    void createAudioFile();
    void readAloud();
    // Cancels `job` and stops what is being spoken.
    void cancelJob(JobChannel* job);
    // Waits until no worker runs (used at exit and by tests).
    void waitForJobs();

    // The type of the notification the engine posts itself per speech event.
    static QEvent::Type speechNotifyEventType();

signals:
    // A speech event was handled for the window: a word (offset and length in
    // the editor) or the end of the text.
    void speechEvent(int eventId, int position, int length);
    // The installed voices changed: windows fill their voice lists again.
    void voicesChanged();

protected:
    void customEvent(QEvent* event) override;

private:
    // Where the words of a request are highlighted.
    struct HighlightTarget
    {
        QPointer<QPlainTextEdit> editor;
        int offset = 0;
    };
    int failSetup();
    int speakPrepared(const QString& text, const HighlightTarget& target);
    void handleSpeechEvent();
    JobChannel* makeChannel();

    Prompt* m_prompt = nullptr;
    EventLog m_log;
    std::shared_ptr<PlaybackStream> m_audioDevice;
    int m_volume = 0;
    int m_rate = 0;
    RenderStatistics m_stats;
    std::shared_ptr<const PronunciationRules> m_rules;
    bool m_audioCreated = false;
    QString m_speedText;
    QString m_volumeText;
    std::map<qint64, HighlightTarget> m_highlights; // by request id, until its end
    // The buttons of the job's window, held weakly: windows come and go while the engine lives.
    QList<QPointer<QWidget>> m_ownerButtons;
    QPointer<QPlainTextEdit> m_jobEditor;
    QString m_audioFile;
    int m_outputFormat = 0;
    AudioTags m_audioTags;
    QStringList m_subtitleFormats;
    bool m_stoppedBeforeJob = false; // the user stopped speech since the last job started
    QPointer<JobProgressDialog> m_progressDialog;
    QPointer<JobChannel> m_currentJob;
    std::unique_ptr<JobRunner> m_jobs;
    // Declared last: stopped first, before anything its threads may call.
    std::unique_ptr<SpeechService> m_service;
};
