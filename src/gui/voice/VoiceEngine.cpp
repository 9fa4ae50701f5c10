/*
 * Implements the shared voice engine. It registers itself in a program-wide list so that a
 * document's engine can be found, creates the speech service and playback device on demand, and
 * passes rate, volume, voice and quality choices on to them. Each spoken text becomes a service
 * request whose id keys a highlight target. The service's notify callback posts a custom event to
 * this object, and customEvent takes one speech event per notification to move the editor's
 * selection and emit speechEvent. Jobs get a channel from makeChannel, which records the current
 * job and wires its reports back here, before JobRunner starts the worker.
 */
#include "gui/voice/VoiceEngine.h"

#include "audio/AudioFormat.h"
#include "audio/Mp3Encoder.h"
#include "audio/PlaybackStream.h"
#include "base/AtomicSave.h"
#include "base/ProgramFiles.h"
#include "base/Prompt.h"
#include "base/RegularFile.h"
#include "bookimport/LibraryBoilerplate.h"
#include "gui/voice/JobProgressDialog.h"
#include "library/Document.h"
#include "library/TextFileCodec.h"
#include "render/JobChannel.h"
#include "render/JobRunner.h"
#include "synthesis/SpeechService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Source name under which every event-log entry of this file is filed.
const QString kObject = u"VoiceEngine"_s;

// Text of a selection as the synthesiser should read it: the editor's
// paragraph and line separators become line feeds (one unit each, so offsets
// stay those of the editor).
QString plainSelection(const QTextCursor& cursor)
{
    QString text = cursor.selectedText();
    // Each separator is one unit replaced by one unit, so the length stays the same: "ab<PS>cd" is
    // still 5 units with the break at index 2, and a word position from the synthesiser maps
    // straight back into the editor.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The engines alive (user-interface thread), so that a window finds the one its
// document owns without casting the document's interface back.
std::vector<VoiceEngine*>& liveEngines()
{
    // Function-local static, so the list exists before the first engine registers. Each
    // constructor appends to it and the destructor erases from it.
    static std::vector<VoiceEngine*> engines;
    return engines;
}

} // namespace

// Without a prompt, m_log keeps its default and showMessage writes to the warning log.
VoiceEngine::VoiceEngine()
    : m_jobs(std::make_unique<JobRunner>())
{
    liveEngines().push_back(this);
}

// Only the prompt's address is kept, and the event log is built on the same prompt.
VoiceEngine::VoiceEngine(Prompt& prompt)
    : m_prompt(&prompt)
    , m_log(&prompt)
    , m_jobs(std::make_unique<JobRunner>())
{
    liveEngines().push_back(this);
}

VoiceEngine* VoiceEngine::ofDocument(const Document& document)
{
    // The document's engine is compared by address with each live engine seen through the base
    // class, so no downcast is needed. A null pointer from the document never matches.
    const AbstractVoiceEngine* owned = document.voiceEngine();
    for (VoiceEngine* engine : liveEngines()) {
        if (owned != nullptr && static_cast<const AbstractVoiceEngine*>(engine) == owned)
            return engine;
    }
    return nullptr;
}

void VoiceEngine::setPrompt(Prompt& prompt)
{
    m_prompt = &prompt;
    // The log is rebuilt on the new prompt as well, so that log entries and messages go to the
    // same place.
    m_log = EventLog(&prompt);
}

void VoiceEngine::showMessage(const QString& text, const QString& caption, PromptIcon icon) const
{
    // Without a prompt the text goes unquoted to qWarning, and the caption and icon are dropped.
    if (m_prompt != nullptr)
        m_prompt->message(text, caption, icon);
    else
        qWarning().noquote() << text;
}

bool VoiceEngine::openWithDesktop(const QString& address) const
{
    // Without a prompt this is false, and nothing is opened.
    return m_prompt != nullptr && m_prompt->openWithDesktop(address);
}

VoiceEngine::~VoiceEngine()
{
    // Unregistered first, so ofDocument can no longer return an engine that is being destroyed.
    std::erase(liveEngines(), this);
    if (m_service)
        m_service->purge();
    // The purge above comes before the runner is reset. The service and device are reset only
    // after the worker has been joined.
    m_jobs.reset(); // joins a worker still finishing
    m_service.reset();
    m_audioDevice.reset();
}

QEvent::Type VoiceEngine::speechNotifyEventType()
{
    // Registered once, on the first call. registerEventType returns the hint User+1 when it is
    // free, and another free type otherwise.
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1));
    return type;
}

int VoiceEngine::createSpeechVoice()
{
    // An existing service counts as success and is not replaced.
    if (m_service)
        return kSpeechOk;
    m_service = SpeechService::create();
    // When the service cannot be created, m_audioDevice is left untouched.
    if (!m_service)
        return kSpeechFailed;
    // The playback device is opened in a format built from the service's native sample rate.
    m_audioDevice = PlaybackStream::createDefault(AudioFormat(m_service->nativeSampleRate(), 1));
    // Installed voices that cannot be used are left out of the lists; the log says why.
    for (const QString& problem : m_service->problems())
        m_log.logEvent(kObject, u"Voices"_s, problem);
    // One notification per queued event, handled on this object's thread.
    m_service->setNotifyCallback([this] { QCoreApplication::postEvent(this, new QEvent(speechNotifyEventType())); });
    return kSpeechOk;
}

bool VoiceEngine::hasRunningJob() const
{
    // QPointer becomes null once the job's channel is deleted, so this turns false without any
    // explicit reset.
    return m_currentJob != nullptr;
}

bool VoiceEngine::reloadVoices()
{
    // Refused while a job channel lives, because the job was given the raw pointer of the current
    // service.
    if (m_currentJob)
        return false;
    // Rate and volume are read before the service goes, so that the new one speaks the same way.
    // Without a service the values 0 and 100 are used.
    const int rate = m_service ? m_service->rate() : 0;
    const int volume = m_service ? m_service->volume() : 100;
    if (m_service)
        m_service->purge();
    // Waits for any worker after the purge, so that none still holds the old service when it is
    // reset.
    m_jobs->wait();
    // Old request ids mean nothing to the new service, so their highlight targets are dropped.
    m_highlights.clear();
    m_service.reset();
    m_audioDevice.reset();
    // A new service is created only because m_service was just reset.
    if (createSpeechVoice() < 0)
        return false;
    m_service->setRate(rate);
    m_service->setVolume(volume);
    m_service->setInterest(true, true);
    emit voicesChanged();
    return true;
}

int VoiceEngine::failSetup()
{
    showMessage(tr("Error starting the speech engines."), tr("Errors Occured"), PromptIcon::Information);
    // Returns 0, which prepareVoice passes on as its failure code.
    return 0;
}

QList<VoiceEngine::VoiceChoice> VoiceEngine::voices() const
{
    QList<VoiceChoice> choices;
    if (m_service) {
        // The service's order is kept. The id, not the name, is what applyVoice looks up.
        for (const auto& voice : m_service->voices())
            choices.append({voice->name, voice->id});
    }
    return choices;
}

int VoiceEngine::prepareVoice()
{
    if (!m_service)
        return failSetup();
    const std::shared_ptr<AudioStream> output = m_service->defaultOutput();
    // An output without a valid format counts as a set-up failure too.
    if (!output || !output->format().isValid())
        return failSetup();
    // A device is made here only when createSpeechVoice made none, and then in the output's
    // format.
    if (!m_audioDevice)
        m_audioDevice = PlaybackStream::createDefault(output->format());
    m_service->setInterest(true, true);
    // The cached values and their texts are taken from the service, so speedText and volumeText
    // show what it actually uses.
    m_rate = m_service->rate();
    m_speedText = QString::number(m_rate);
    m_volume = m_service->volume();
    m_volumeText = QString::number(m_volume);
    return 1;
}

void VoiceEngine::applyVoice(const QString& voiceId)
{
    if (!m_service)
        return;
    // An empty id gives a null token, which stands for the service's default voice.
    const VoiceToken* token = voiceId.isEmpty() ? nullptr : m_service->voiceById(voiceId);
    // When the voice is unchanged nothing is purged, and speech in progress goes on.
    if (token == m_service->voice())
        return;
    // Queued requests are purged before the voice is set, so they are dropped rather than spoken
    // on.
    m_service->purge();
    m_service->setVoice(token);
}

void VoiceEngine::applyAudioQuality(int formatNumber)
{
    if (!m_service)
        return;
    // A number that gives no format is ignored, and the device keeps its quality.
    if (const std::optional<AudioFormat> format = AudioFormat::fromFormatNumber(formatNumber))
        setAudioFormat(*format);
}

bool VoiceEngine::setAudioFormat(AudioFormat format)
{
    // False when there is no device or when the device refuses the format.
    return m_audioDevice && m_audioDevice->setFormat(format);
}

AudioFormat VoiceEngine::audioFormat() const
{
    // A default AudioFormat when there is no device. createAudioFile hands this value to the job.
    return m_audioDevice ? m_audioDevice->format() : AudioFormat();
}

void VoiceEngine::setRate(int rate)
{
    // The cached value and its text change even when the service rejects the rate, so the display
    // follows the slider.
    m_rate = rate;
    m_speedText = QString::number(rate);
    if (!m_service || !m_service->setRate(rate))
        m_log.logEvent(kObject, u"OnHScroll"_s, u"Errr changing the volume"_s);
}

void VoiceEngine::setVolume(int volume)
{
    m_volume = volume;
    m_volumeText = QString::number(volume);
    if (!m_service || !m_service->setVolume(volume))
        m_log.logEvent(kObject, u"OnHScroll"_s, u"Errr changing the volume"_s);
}

int VoiceEngine::speakPrepared(const QString& text, const HighlightTarget& target)
{
    // Rules that would make the text too long to speak are named, and nothing is said.
    QString rulesProblem;
    // The rules are checked against the text first. A failure shows the reason apply gave, and
    // nothing is queued.
    if (m_rules && !m_rules->apply(text, &rulesProblem)) {
        showMessage(rulesProblem, tr("Pronunciation Rules"), PromptIcon::Warning);
        return int(kSpeechFailed);
    }
    // Without a service the request is kSpeechFailed, the negative code that the test below
    // catches.
    const qint64 request = m_service ? m_service->speak(text, m_audioDevice, m_rules) : kSpeechFailed;
    if (request < 0) {
        showMessage(tr("Speaking error\r\n"), {}, PromptIcon::Information);
        return int(request);
    }
    // Only an editor's text gets a highlight target, keyed by request id. Word events of any other
    // request move no selection.
    if (target.editor)
        m_highlights[request] = target;
    // Speech is resumed after queuing, and the resume result is what is returned.
    const int resumed = m_service->resume();
    if (resumed < 0)
        showMessage(tr("Speaking error\r\n"), {}, PromptIcon::Information);
    return resumed;
}

int VoiceEngine::speakAll(QPlainTextEdit* editor)
{
    if (editor == nullptr)
        return kSpeechFailed;
    editor->setFocus();
    QTextCursor cursor(editor->document());
    // The whole document is selected in the editor, so the user sees what is being spoken.
    cursor.select(QTextCursor::Document);
    editor->setTextCursor(cursor);
    const QString text = plainSelection(cursor);
    // The text length is recorded in the statistics before speaking, even if speaking then fails.
    m_stats.sz_txt = qint32(text.size());
    // Offset 0: word positions count from the start of the document.
    const int result = speakPrepared(text, {editor, 0});
    editor->setFocus();
    return result;
}

int VoiceEngine::speakFromCursor(QPlainTextEdit* editor)
{
    if (editor == nullptr)
        return kSpeechFailed;
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    // With a selection, speaking starts at its start rather than at the caret. For a selection
    // from 40 to 55, the text from 40 to the end is spoken, and every word position gets 40 added.
    const int offset = cursor.selectionStart();
    cursor.setPosition(offset);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    const int result = speakPrepared(plainSelection(cursor), {editor, offset});
    editor->setFocus();
    return result;
}

// Empty rules are stored as null, so speakPrepared skips the rules check.
void VoiceEngine::setPronunciationRules(const PronunciationRules& rules)
{
    // Shared with the requests already queued, which keep the rules they were given.
    m_rules = rules.isEmpty() ? nullptr : std::make_shared<const PronunciationRules>(rules);
}

int VoiceEngine::speakText(const QString& text)
{
    // An empty target has no editor, so no word is highlighted.
    return speakPrepared(text, {});
}

void VoiceEngine::stop()
{
    // The buttons are enabled again even when no job runs.
    enableButtons(true);
    // Stopping speech also stops the job this engine started last, if it still
    // runs: cancelled first, so that it cannot keep the audio the purge cuts off.
    if (m_currentJob)
        m_currentJob->cancel();
    if (m_service)
        m_service->purge();
    else
        m_log.logEvent(kObject, u"Stop"_s, u"Errr Stopping the device"_s);
    // Highlights are dropped together with the purged requests. The flag makes the next
    // createAudioFile skip its starting progress report.
    m_highlights.clear();
    m_stoppedBeforeJob = true;
}

void VoiceEngine::playWave(const QString& path)
{
    if (!m_service || m_service->speakWaveFile(path, m_audioDevice) < 0)
        m_log.logEvent(kObject, u"PlayWave"_s, u"Error stopping the speech engines."_s);
}

void VoiceEngine::handleSpeechEvent()
{
    if (!m_service)
        return;
    // One event is taken per posted notification. When none is pending, nothing happens.
    const std::optional<SpeechEvent> event = m_service->takeEvent();
    if (!event)
        return;
    // Looked up by the event's request id. A request with no target still gets its speechEvent,
    // with offset 0.
    const auto target = m_highlights.find(qint64(event->itemId));
    // Only end-of-stream and word-boundary events are acted on; any other id leaves the switch
    // doing nothing.
    switch (event->id) {
    case SpeechEventId::EndInputStream:
        // The end of a request drops its target, so the map holds only requests that are still
        // being spoken.
        if (target != m_highlights.end())
            m_highlights.erase(target);
        emit speechEvent(int(event->id), 0, 0);
        return;
    case SpeechEventId::WordBoundary: {
        // Example: a request started at offset 40 that reports a word at 3 with length 5 selects
        // 43 to 48 in the editor.
        const int offset = target != m_highlights.end() ? target->second.offset : 0;
        const int start = offset + event->wordPos;
        const int end = start + event->wordLen;
        if (target != m_highlights.end() && target->second.editor) {
            QPlainTextEdit* editor = target->second.editor;
            // characterCount includes the final paragraph separator, so `last` is the highest
            // valid cursor position. Clamping keeps positions inside a document edited since the
            // request was made.
            const int last = editor->document()->characterCount() - 1;
            QTextCursor cursor(editor->document());
            cursor.setPosition(std::clamp(start, 0, last));
            cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        // The emitted position is the unclamped one.
        emit speechEvent(int(event->id), start, event->wordLen);
        return;
    }
    }
}

void VoiceEngine::customEvent(QEvent* event)
{
    // Any other custom event goes to the base class.
    if (event->type() != speechNotifyEventType()) {
        QObject::customEvent(event);
        return;
    }
    handleSpeechEvent();
}

void VoiceEngine::enableButtons(bool on)
{
    // Buttons deleted since setJob are null QPointers and are skipped.
    for (const QPointer<QWidget>& button : m_ownerButtons) {
        if (button)
            button->setEnabled(on);
    }
}

void VoiceEngine::loadTextFile(QPlainTextEdit* editor, const QString& path)
{
    // With no editor, an empty path or a file that does not exist, this returns silently and the
    // editor is left unchanged.
    if (editor == nullptr || path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString reason;
    // The read is bounded by kMaxTextFileBytes. On failure, the reason it gives is appended to the
    // message.
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxTextFileBytes, &reason);
    if (!bytes) {
        showMessage(tr("File Read Error:\nCould not access %1").arg(path) + u'\n' + reason, {}, PromptIcon::Error);
        return;
    }
    // Decoded with the editor codec, replacing all of the editor's text.
    editor->setPlainText(decodeEditorText(*bytes));
}

bool VoiceEngine::saveTextFile(QPlainTextEdit* editor, const QString& path)
{
    // The empty path is checked before the editor, so the user is told even when there is no
    // editor.
    if (path.isEmpty()) {
        showMessage(tr("Please enter a file Name to save the text to!"), {}, PromptIcon::Information);
        return false;
    }
    if (editor == nullptr)
        return false;
    // Encoded with the counterpart of the codec that loadTextFile decodes with.
    if (!saveFileAtomically(path, encodeEditorText(editor->toPlainText()))) {
        showMessage(tr("File Write Error:\nCould not access %1").arg(path), {}, PromptIcon::Error);
        return false;
    }
    return true;
}

int VoiceEngine::chooseTextFile(QPlainTextEdit* editor, QString& path)
{
    FileDialogRequest request;
    request.title = tr("Open");
    request.initialPath = path;
    request.filter = tr("Text Files (*.txt);;Rtf Files (*.rtf)");
    // Without a prompt no dialog can open, which counts as cancelled (2).
    const std::optional<QString> chosen = m_prompt != nullptr ? m_prompt->openFile(request) : std::nullopt;
    if (!chosen)
        return 2;
    // A library book the user agrees to trim leaves `path` unchanged. Otherwise `path` takes the
    // chosen file and the whole file is loaded.
    if (!loadLibraryTextFile(editor, *chosen)) {
        path = *chosen;
        loadTextFile(editor, path);
    }
    return 1;
}

bool VoiceEngine::loadLibraryTextFile(QPlainTextEdit* editor, const QString& path)
{
    QFile file(path);
    // False without a prompt, since the user cannot be asked.
    if (editor == nullptr || m_prompt == nullptr || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also means the plain load.
    if (file.error() != QFileDevice::NoError)
        return false;
    const LibraryTextParts parts = LibraryBoilerplate::splitPlainText(decodeEditorText(bytes));
    if (!parts.hasBoilerplate())
        return false;
    // Counts space-separated words after simplified() has turned every run of whitespace into one
    // space: "a\n b  c" gives 3.
    const auto words = [](const QString& text) {
        return text.split(u' ', Qt::SkipEmptyParts).size();
    };
    const QString question = tr("%1 is a book of the free e-text library. Leave out its header (%2 words), its "
                                "licence (%3 words) and its [Illustration] markers?\n\nThe file itself is not "
                                "changed; the chapter keeps its own text file.")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(words(parts.header.simplified()))
                                 .arg(words(parts.licence.simplified()));
    // A refusal returns false, and chooseTextFile then loads the whole file.
    if (!m_prompt->question(question, tr("Import TextFile")))
        return false;
    // Only the body goes into the editor, with its [Illustration] markers taken out.
    editor->setPlainText(LibraryBoilerplate::withoutIllustrationMarkers(parts.body, false, false));
    return true;
}

int VoiceEngine::chooseAudioFile(QString& path)
{
    FileDialogRequest request;
    request.title = tr("Save As");
    request.initialPath = path;
    request.filter = tr("Audio Files (*.wav);;Mp3 Files (*.mp3)");
    request.defaultSuffix = u"wav"_s;
    const std::optional<QString> chosen = m_prompt != nullptr ? m_prompt->saveFile(request) : std::nullopt;
    if (!chosen)
        return 2;
    // The chosen path is made absolute before it replaces `path`.
    path = QFileInfo(*chosen).absoluteFilePath();
    return 1;
}

void VoiceEngine::setJob(const VoiceControls& owner, QPlainTextEdit* editor, const QString& audioFile, int outputFormat)
{
    // The owner's buttons replace the previous window's and are held as weak pointers.
    m_ownerButtons.clear();
    for (QWidget* button : owner.buttons)
        m_ownerButtons.append(button);
    m_jobEditor = editor;
    m_audioFile = audioFile;
    // Nothing starts here. createAudioFile and readAloud read these values later.
    m_outputFormat = outputFormat;
}

void VoiceEngine::setProgressDialog(JobProgressDialog* dialog)
{
    m_progressDialog = dialog;
}

JobProgressDialog* VoiceEngine::progressDialog() const
{
    return m_progressDialog;
}

JobChannel* VoiceEngine::makeChannel()
{
    // m_currentJob holds the channel weakly, so hasRunningJob turns false once the channel is
    // deleted.
    auto* channel = new JobChannel;
    m_currentJob = channel;
    // The dialog of this job: a later job's dialog never hears from this worker,
    // and nothing reaches a dialog after its Cancel.
    if (JobProgressDialog* dialog = m_progressDialog)
        dialog->setJob(channel);
    // The receiver context is this object, so a report emitted on the worker thread is handled on
    // this object's thread.
    connect(channel, &JobChannel::message, this,
        [this](const QString& text, const QString& caption, PromptIcon icon) { showMessage(text, caption, icon); });
    connect(channel, &JobChannel::openAddress, this, [this](const QString& address) { openWithDesktop(address); });
    // Each statistics report replaces m_stats as a whole.
    connect(channel, &JobChannel::statsChanged, this, [this](const RenderStatistics& stats) { m_stats = stats; });
    connect(channel, &JobChannel::finished, this, [this](bool created) { m_audioCreated = created; });
    return channel;
}

void VoiceEngine::createAudioFile()
{
    // In this file only stop turns the buttons back on.
    enableButtons(false);
    JobChannel* channel = makeChannel();
    // Unless the user stopped speech since the last job (as the Chapter page
    // does first), the start is shown.
    if (!m_stoppedBeforeJob)
        emit channel->progress(5);
    // Cleared so that one stop affects only the next job.
    m_stoppedBeforeJob = false;

    AudioJobParams params;
    // Without an editor, params.text stays empty.
    if (QPlainTextEdit* editor = m_jobEditor) {
        QTextCursor cursor(editor->document());
        cursor.select(QTextCursor::Document);
        editor->setTextCursor(cursor);
        params.text = editor->toPlainText();
    }
    params.audioFile = m_audioFile;
    // Output format 1 sets the MP3 flag; any other value clears it.
    params.mp3 = m_outputFormat == 1;
    params.encoder = Mp3Encoder::encoderProgram();
    params.helpAddress = Mp3Encoder::helpAddress();
    // A raw pointer. reloadVoices refuses to replace the service while the job's channel lives.
    params.service = m_service.get();
    params.format = audioFormat();
    params.rules = m_rules;
    params.tags = m_audioTags;
    params.subtitles = m_subtitleFormats;
    // The flag and statistics start fresh, holding only the text length, until the worker reports.
    m_audioCreated = false;
    m_stats.reset();
    m_stats.sz_txt = qint32(params.text.size());
    m_jobs->startCreateAudioFile(channel, std::move(params));
}

void VoiceEngine::readAloud()
{
    JobChannel* channel = makeChannel();
    m_stoppedBeforeJob = false;
    // The words are highlighted as they are heard, through the speech events.
    if (QPlainTextEdit* editor = m_jobEditor)
        speakAll(editor);
    // speakAll queues the editor's text before the worker starts on the same service. Unlike
    // createAudioFile, the buttons are not disabled and no starting progress is shown.
    m_jobs->startReadAloud(channel, m_service.get());
}

void VoiceEngine::cancelJob(JobChannel* job)
{
    // A null job still stops speech.
    if (job != nullptr)
        job->cancel();
    // stop also cancels m_currentJob, which may be a later job than `job`.
    stop();
}

void VoiceEngine::waitForJobs()
{
    // Returns once no worker of JobRunner is running.
    m_jobs->wait();
}
