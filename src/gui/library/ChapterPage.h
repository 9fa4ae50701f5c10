#pragma once

#include "audio/AudioTags.h"
#include "gui/library/ChapterTextFiles.h"
#include "library/ChapterPageLink.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class ChapterTextEdit;
class EditorSpeech;
class JobChannel;
class JobProgressDialog;
class PageSheet;
class VoiceEngine;
class VoiceSettingsWidget;
class Document;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

// The "Chapter" page of the right-hand sheet: edits the current chapter (its
// title, text and audio files, voice) and its text, speaks it with the words
// highlighted, renders it into an audio file, plays that, imports text from a
// file or the web and hands the text file to an outside editor. The sheet
// keeps one page and loads each chapter it shows into it; a page taken out of
// the sheet is retired until it is loaded again. For a batch step it sets
// batch mode: the page then writes nothing back to the chapter record.
class ChapterPage final : public QWidget, public ChapterPageLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChapterPage)

public:
    explicit ChapterPage(Document& document, QWidget* parent = nullptr);
    ~ChapterPage() override;

    // The sheet that holds the page (nullptr while it is not in one).
    void setSheet(PageSheet* sheet) { m_sheet = sheet; }
    PageSheet* sheet() const { return m_sheet; }

    // In batch mode the page never writes back to the chapter record.
    void setBatchMode(bool batch) { m_batchMode = batch; }
    bool isBatchMode() const;

    // Becomes the document's active Chapter page, binds the voice engine to the
    // page and fills the controls from the current chapter (nothing when there
    // is none). A retired page comes back into service.
    void loadFromChapter();
    // True once loadFromChapter() found a chapter to show.
    bool isLoaded() const;

    // Writes the page back into the current chapter and saves the editor's text
    // into the chapter's text file (nothing in batch mode).
    void storeToChapter() override;
    void postPlay() override;
    bool canPlay() const override;

    // One chapter's step of "Batch Create Audio" / "Read All Chapters": starts
    // the job behind its progress dialog and returns at once; jobFinished()
    // follows when the dialog has closed. False when no job started (another
    // one runs, or a message said why).
    bool runCreateAudioJob(int jobIndex, int jobCount);
    bool runReadAloudJob(int jobIndex, int jobCount);
    // A job of the page is running (its progress dialog is up).
    bool isJobRunning() const;
    // Cancels the running job as its dialog's Cancel does.
    void cancelJob();

    // The page is leaving the sheet: until it is loaded again it writes nothing back.
    void retire();

    // The text a page shows for a chapter without a text file.
    static QString defaultText();

    // The page's commands.
    void confirm();
    void generateAudio();
    void play();
    void saveAudioAs();
    void saveTextAs();
    void importTextFile();
    void refresh();
    void useExternalEditor();
    void importFromWeb();
    void speak();
    void speakFromCursor();
    void stop();

    // The engine bound by loadFromChapter (none before).
    VoiceEngine* engine() const { return m_engine; }

    QLineEdit* titleEdit() const;
    QLineEdit* inputFileEdit() const { return m_inputFile; }
    QLineEdit* urlEdit() const { return m_url; }
    QComboBox* formatList() const { return m_format; }
    QLineEdit* audioFileEdit() const { return m_audioFile; }
    QComboBox* voiceList() const;
    QComboBox* qualityList() const;
    QSlider* speedSlider() const;
    QSlider* volumeSlider() const;
    QLineEdit* speedValue() const;
    QLineEdit* volumeValue() const;
    QPlainTextEdit* editor() const;
    QPushButton* speakButton() const { return m_speak; }
    QPushButton* speakFromCursorButton() const { return m_speakFromCursor; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* playButton() const { return m_play; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* externalEditorButton() const { return m_externalEditor; }
    QPushButton* importWebButton() const { return m_importWeb; }
    QPushButton* importTextButton() const { return m_importText; }
    QPushButton* saveTextAsButton() const { return m_saveTextAs; }
    QPushButton* saveAudioAsButton() const { return m_saveAudioAs; }

signals:
    // A job of the page ended: `completed` is false when it was cancelled;
    // `batchStep` tells a batch's step from the page's own Generate Audio.
    void jobFinished(bool completed, bool batchStep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current book's and the global rules go to the voice before it speaks.
    void applyPronunciationRules();
    // Voices were installed or removed: the list, filled again, keeps the
    // choice, which goes to the restarted voice.
    void onVoicesRefilled();
    // storeToChapter, telling whether the editor's text reached its file.
    bool storeChapterAndText();
    enum class Job { CreateAudio, ReadAloud };

    void buildControls();
    void connectControls();
    void enableButtons(bool on);
    // Speak and Generate Audio are off while the page's audio creation runs.
    void enableSpeechButtons(bool on);
    // The job's messages and the encoder's help page go to the user.
    void watchJob(JobChannel* job);
    // Sets the Play button and tells the document, whose Play command follows it.
    void setPlayEnabled(bool on);
    // Starts one job behind a progress dialog; false when none started.
    bool runJob(Job job, int jobIndex, int jobCount, bool batchStep);
    // `createdAudio`: the job made this chapter's audio, so its figures go into the record.
    void onJobEnded(JobProgressDialog* dialog, bool createdAudio, bool batchStep, int result);
    // The tags of the current chapter's audio: its title, the book's title
    // and author, its position.
    AudioTags tagsOfCurrentChapter() const;
    void onFormatChanged();
    void onVoiceChanged();
    void onQualityChanged();

    Document& m_document;
    PageSheet* m_sheet = nullptr;
    VoiceEngine* m_engine = nullptr;
    ChapterTextFiles m_files;
    EditorSpeech* m_speech = nullptr;
    QPointer<JobProgressDialog> m_jobDialog; // while a job runs
    bool m_batchMode = false;
    bool m_loaded = false;
    bool m_retired = false;
    int m_loadCount = 0; // tells a command that waited whether the page shows another chapter now

    QLineEdit* m_title = nullptr;
    QLineEdit* m_inputFile = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_audioFile = nullptr;
    VoiceSettingsWidget* m_voiceSettings = nullptr;
    ChapterTextEdit* m_editor = nullptr;
    QPushButton* m_saveTextAs = nullptr;
    QPushButton* m_importWeb = nullptr;
    QPushButton* m_importText = nullptr;
    QPushButton* m_saveAudioAs = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_speak = nullptr;
    QPushButton* m_speakFromCursor = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_externalEditor = nullptr;
    // The text file the editor's text could not be saved into, if any.
    QString m_unsavedTextFile;
    bool m_textEdited = false; // the editor's text changed since it was loaded or written
};
