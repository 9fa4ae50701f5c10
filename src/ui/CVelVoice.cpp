/*
 * Drives speech for the program's windows. It owns a speech service, a playback device and a job
 * runner, fills a window's voice, quality, speed and volume controls and applies their changes,
 * and speaks editor text while selecting each word as it is heard. CreateSpeechVoice must come
 * before InitVoiceControls, which fails without a service. The service's notifications are posted
 * to this object and handled one at a time in customEvent, which looks up each event's request
 * number in m_highlights to find the editor and offset to select in. Audio creation and reading
 * aloud run through the job runner: SetJob names the window, editor and output first, and
 * MakeChannel routes each job's messages, statistics and result back here and to the progress
 * dialog.
 */
#include "ui/CVelVoice.h"

#include "app/AtomicSave.h"
#include "app/IPrompt.h"
#include "app/ProgramFiles.h"
#include "library/CVelmoro_KELDoc.h"
#include "speech/CAudioFormat.h"
#include "speech/CJobChannel.h"
#include "speech/CJobRunner.h"
#include "speech/CMp3Encoder.h"
#include "speech/CPlaybackStream.h"
#include "speech/CSpeechService.h"
#include "speech/TextFileCodec.h"
#include "ui/CJobProgressDlg.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kErrorCaption = u"Errors Occured"_s;
const QString kObject = u"CVelVoice"_s;

// Voices never offered in the list.
bool IsHiddenVoice(const QString& name)
{
    // The comparison ignores case, so a name that differs only in letter case is hidden too.
    return name.compare(u"Sample TTS Voice"_s, Qt::CaseInsensitive) == 0
        || name.compare(u"Microsoft Simplified Chinese"_s, Qt::CaseInsensitive) == 0;
}

// Text of a selection as the synthesiser should read it: the editor's
// paragraph and line separators become line feeds (one unit each, so offsets
// stay those of the editor).
QString PlainSelection(const QTextCursor& cursor)
{
    // The editor's selected text uses Unicode paragraph and line separators; each is swapped one
    // for one, so the length is unchanged and a word position reported for this text plus the
    // selection's start is a valid editor position.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

// Controls of a window, held weakly: windows come and go while the engine lives.
struct CVelVoice::Controls
{
    // Each control is copied into a guarded pointer, which reads as null once that control is
    // destroyed.
    explicit Controls(const CVoiceControls& controls)
        : window(controls.window)
        , voiceList(controls.voiceList)
        , qualityList(controls.qualityList)
        , speedSlider(controls.speedSlider)
        , volumeSlider(controls.volumeSlider)
        , speedValue(controls.speedValue)
        , volumeValue(controls.volumeValue)
        , editor(controls.editor)
    {
        for (QWidget* button : controls.buttons)
            buttons.append(button);
    }

    // Rebuilds a plain control set from the guarded pointers: destroyed buttons are left out, and
    // any other destroyed control comes back as null.
    CVoiceControls Get() const
    {
        CVoiceControls controls;
        controls.window = window;
        controls.voiceList = voiceList;
        controls.qualityList = qualityList;
        controls.speedSlider = speedSlider;
        controls.volumeSlider = volumeSlider;
        controls.speedValue = speedValue;
        controls.volumeValue = volumeValue;
        controls.editor = editor;
        for (const QPointer<QWidget>& button : buttons) {
            if (button)
                controls.buttons.append(button);
        }
        return controls;
    }

    QPointer<QWidget> window;
    QPointer<QComboBox> voiceList;
    QPointer<QComboBox> qualityList;
    QPointer<QAbstractSlider> speedSlider;
    QPointer<QAbstractSlider> volumeSlider;
    QPointer<QWidget> speedValue;
    QPointer<QWidget> volumeValue;
    QPointer<QPlainTextEdit> editor;
    QList<QPointer<QWidget>> buttons;
};

namespace {

// The engines alive (user-interface thread), so that a window finds the one its
// document owns without casting the document's interface back.
std::vector<CVelVoice*>& LiveEngines()
{
    // Both constructors add their engine and the destructor removes it, so the list holds only
    // engines that still exist.
    static std::vector<CVelVoice*> engines;
    return engines;
}

} // namespace

CVelVoice::CVelVoice()
    : m_jobs(std::make_unique<CJobRunner>())
{
    LiveEngines().push_back(this);
}

CVelVoice::CVelVoice(IPrompt& prompt)
    : m_prompt(&prompt)
    , m_log(&prompt)
    , m_jobs(std::make_unique<CJobRunner>())
{
    LiveEngines().push_back(this);
}

CVelVoice* CVelVoice::OfDocument(const CVelmoro_KELDoc& document)
{
    // The engine is cast to its interface base so its address compares equal to the one the
    // document holds; a document with no engine gets nullptr even when engines exist.
    const IVoiceEngine* owned = document.VoiceEngine();
    for (CVelVoice* engine : LiveEngines()) {
        if (owned != nullptr && static_cast<const IVoiceEngine*>(engine) == owned)
            return engine;
    }
    return nullptr;
}

void CVelVoice::SetPrompt(IPrompt& prompt)
{
    // The log is rebound too, so logged events also go to the new prompt.
    m_prompt = &prompt;
    m_log = CEventLog(&prompt);
}

void CVelVoice::ShowMessage(const QString& text, const QString& caption, PromptIcon icon) const
{
    // Without a prompt only the text reaches the warning log; caption and icon are dropped.
    if (m_prompt != nullptr)
        m_prompt->Message(text, caption, icon);
    else
        qWarning().noquote() << text;
}

bool CVelVoice::OpenWithDesktop(const QString& address) const
{
    return m_prompt != nullptr && m_prompt->OpenWithDesktop(address);
}

CVelVoice::~CVelVoice()
{
    // Removal comes first so OfDocument cannot return an engine being torn down. The job runner is
    // reset before the service because jobs are handed a raw pointer to the service, which must
    // outlive a worker still finishing.
    std::erase(LiveEngines(), this);
    if (m_service)
        m_service->Purge();
    m_jobs.reset(); // joins a worker still finishing
    m_service.reset();
    m_audioDevice.reset();
}

QEvent::Type CVelVoice::SpeechNotifyEventType()
{
    // Registered on the first call only; every later call returns the same type, which customEvent
    // compares against.
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1));
    return type;
}

int CVelVoice::CreateSpeechVoice()
{
    // Calling again once a service exists does nothing and reports success.
    if (m_service)
        return kSpeechOk;
    m_service = CSpeechService::Create();
    if (!m_service)
        return kSpeechFailed;
    // The playback device starts mono at the service's native rate. The callback only posts an
    // event, so handling happens on this object's thread, one queued event per notification.
    m_audioDevice = CPlaybackStream::CreateDefault(CAudioFormat(m_service->NativeSampleRate(), 1));
    // One notification per queued event, handled on this object's thread.
    m_service->SetNotifyCallback([this] { QCoreApplication::postEvent(this, new QEvent(SpeechNotifyEventType())); });
    return kSpeechOk;
}

int CVelVoice::FailSetup()
{
    // 0 is InitVoiceControls' failure result; it returns 1 on success.
    ShowMessage(u"Error starting the speech engines."_s, kErrorCaption, PromptIcon::Information);
    return 0;
}

void CVelVoice::SetValueText(QWidget* box, const QString& text)
{
    // Only a label or a line edit gets the text; any other widget, or null, is left alone.
    if (auto* label = qobject_cast<QLabel*>(box))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
}

int CVelVoice::InitVoiceControls(const CVoiceControls& controls)
{
    // The quality list is filled before the service checks, so it is filled even when setup then
    // fails.
    if (controls.qualityList != nullptr) {
        // Every window is set up once, right after it is made: the list is not emptied.
        const QSignalBlocker blocker(controls.qualityList);
        for (const AudioQualityRow& row : AudioQualityTable())
            controls.qualityList->addItem(QLatin1String(row.text), row.formatNumber);
        // The index counts back from the end because the rows just added are the last
        // kAudioQualityCount items; with 2 items already present, the default row lands at 2 +
        // kDefaultAudioQualityRow.
        controls.qualityList->setCurrentIndex(
            controls.qualityList->count() - kAudioQualityCount + kDefaultAudioQualityRow);
    }
    if (!m_service)
        return FailSetup();
    const std::shared_ptr<CAudioStream> output = m_service->DefaultOutput();
    // Setup fails when the service has no default output or that output's format is not valid.
    if (!output || !output->Format().IsValid())
        return FailSetup();

    if (controls.voiceList != nullptr) {
        const QSignalBlocker blocker(controls.voiceList);
        // Signals are blocked while the list is cleared and refilled, so no selection handler
        // runs; the first visible voice is chosen, or none (-1) when every voice is hidden.
        controls.voiceList->clear();
        for (const auto& voice : m_service->Voices()) {
            if (!IsHiddenVoice(voice->name))
                controls.voiceList->addItem(voice->name, voice->id);
        }
        controls.voiceList->setCurrentIndex(controls.voiceList->count() > 0 ? 0 : -1);
    }
    if (!m_audioDevice)
        m_audioDevice = CPlaybackStream::CreateDefault(output->Format());
    ApplyVoice(controls);
    m_service->SetInterest(true, true);

    m_rate = m_service->Rate();
    if (controls.speedSlider != nullptr) {
        const QSignalBlocker blocker(controls.speedSlider);
        // Speed runs from -10 to 10 and starts at the service's current rate.
        controls.speedSlider->setRange(-10, 10);
        controls.speedSlider->setValue(m_rate);
        controls.speedSlider->setPageStep(1);
    }
    m_speedText = QString::number(m_rate);
    SetValueText(controls.speedValue, m_speedText);

    m_volume = m_service->Volume();
    if (controls.volumeSlider != nullptr) {
        const QSignalBlocker blocker(controls.volumeSlider);
        // Volume runs from 0 to 100 in steps of 5; tick marks are set only when the control is a
        // QSlider.
        controls.volumeSlider->setRange(0, 100);
        controls.volumeSlider->setValue(m_volume);
        controls.volumeSlider->setPageStep(5);
        controls.volumeSlider->setSingleStep(5);
        if (auto* slider = qobject_cast<QSlider*>(controls.volumeSlider))
            slider->setTickInterval(5);
    }
    m_volumeText = QString::number(m_volume);
    SetValueText(controls.volumeValue, m_volumeText);
    return 1;
}

void CVelVoice::ApplyVoice(const CVoiceControls& controls)
{
    if (!m_service)
        return;
    const CVoiceToken* token = nullptr;
    if (controls.voiceList != nullptr && controls.voiceList->currentIndex() >= 0)
        token = m_service->VoiceById(controls.voiceList->currentData().toString());
    // Choosing the voice already in use returns here without purging queued speech. With nothing
    // selected the token is null, and that null is passed to SetVoice as is.
    if (token == m_service->Voice())
        return;
    m_service->Purge();
    m_service->SetVoice(token);
}

void CVelVoice::ApplyAudioQuality(const CVoiceControls& controls)
{
    if (!m_service || controls.qualityList == nullptr || controls.qualityList->currentIndex() < 0)
        return;
    // The item's data holds a format number; a number with no matching format leaves the device as
    // it is.
    const std::optional<CAudioFormat> format
        = CAudioFormat::FromFormatNumber(controls.qualityList->currentData().toInt());
    if (format)
        SetAudioFormat(*format);
}

bool CVelVoice::SetAudioFormat(CAudioFormat format)
{
    // False when there is no playback device or the device refuses the format.
    return m_audioDevice && m_audioDevice->SetFormat(format);
}

CAudioFormat CVelVoice::AudioFormat() const
{
    return m_audioDevice ? m_audioDevice->Format() : CAudioFormat();
}

void CVelVoice::OnHScroll(const CVoiceControls& controls, QAbstractSlider* slider)
{
    if (slider == nullptr)
        return;
    // The stored value and its text follow the slider even when the service rejects the value or
    // is missing; the failure is only logged.
    const int position = slider->value();
    bool ok = true;
    if (slider == controls.volumeSlider) {
        ok = m_service && m_service->SetVolume(position);
        m_volume = position;
        m_volumeText = QString::number(position);
        SetValueText(controls.volumeValue, m_volumeText);
    } else if (slider == controls.speedSlider) {
        ok = m_service && m_service->SetRate(position);
        m_rate = position;
        m_speedText = QString::number(position);
        SetValueText(controls.speedValue, m_speedText);
    } else {
        // A slider that is neither the speed nor the volume control is ignored.
        return;
    }
    if (!ok)
        m_log.LogEvent(kObject, u"OnHScroll"_s, u"Errr changing the volume"_s);
}

int CVelVoice::SpeakPrepared(const QString& text, const HighlightTarget& target)
{
    // Speak returns a request number, or a negative value on error.
    const qint64 request = m_service ? m_service->Speak(text, m_audioDevice, m_rules) : kSpeechFailed;
    if (request < 0) {
        ShowMessage(u"Speaking error\r\n"_s, {}, PromptIcon::Information);
        return int(request);
    }
    // Only requests with an editor get a highlight entry, keyed by the request number that speech
    // events carry as their item id.
    if (target.editor)
        m_highlights[request] = target;
    const int resumed = m_service->Resume();
    if (resumed < 0)
        ShowMessage(u"Speaking error\r\n"_s, {}, PromptIcon::Information);
    return resumed;
}

int CVelVoice::SpeakAll(QPlainTextEdit* editor)
{
    if (editor == nullptr)
        return kSpeechFailed;
    // The whole document is selected and spoken, so word positions need offset 0; the text length
    // is recorded in the statistics.
    editor->setFocus();
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    editor->setTextCursor(cursor);
    const QString text = PlainSelection(cursor);
    m_stats.sz_txt = qint32(text.size());
    const int result = SpeakPrepared(text, {editor, 0});
    editor->setFocus();
    return result;
}

int CVelVoice::SpeakFromCursor(QPlainTextEdit* editor)
{
    if (editor == nullptr)
        return kSpeechFailed;
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    // Speech runs from the selection's start to the end of the text. The start is kept as offset:
    // with offset 120, a word reported at 5 is selected at 125.
    const int offset = cursor.selectionStart();
    cursor.setPosition(offset);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    const int result = SpeakPrepared(PlainSelection(cursor), {editor, offset});
    editor->setFocus();
    return result;
}

void CVelVoice::SetPronunciationRules(const PronunciationRules& rules)
{
    // Shared with the requests already queued, which keep the rules they were given.
    m_rules = rules.isEmpty() ? nullptr : std::make_shared<const PronunciationRules>(rules);
}

int CVelVoice::SpeakText(const QString& text)
{
    // No highlight target, so this request's word events select nothing.
    return SpeakPrepared(text, {});
}

void CVelVoice::Stop()
{
    // Re-enables the buttons CreateAudioFile turned off. Clearing the highlights stops late word
    // events from moving the selection, and the flag makes the next CreateAudioFile skip its
    // opening progress report.
    EnableButtons(true);
    if (m_service)
        m_service->Purge();
    else
        m_log.LogEvent(kObject, u"Stop"_s, u"Errr Stopping the device"_s);
    m_highlights.clear();
    m_stoppedBeforeJob = true;
    // Stopping speech also stops the job this engine started last, if it still runs.
    if (m_currentJob)
        m_currentJob->Cancel();
}

void CVelVoice::PlayWave(const QString& path)
{
    if (!m_service || m_service->SpeakWaveFile(path, m_audioDevice) < 0)
        m_log.LogEvent(kObject, u"PlayWave"_s, u"Error stopping the speech engines."_s);
}

void CVelVoice::HandleSpeechEvent()
{
    if (!m_service)
        return;
    const std::optional<CSpeechEvent> event = m_service->TakeEvent();
    if (!event)
        return;
    // A word event with no entry uses offset 0 and selects nothing.
    const auto target = m_highlights.find(qint64(event->itemId));
    switch (event->id) {
    case SpeechEventId::EndInputStream:
        // The entry goes when its request's input stream ends.
        if (target != m_highlights.end())
            m_highlights.erase(target);
        emit speechEvent(int(event->id), 0, 0);
        return;
    case SpeechEventId::WordBoundary: {
        const int offset = target != m_highlights.end() ? target->second.offset : 0;
        const int start = offset + event->wordPos;
        const int end = start + event->wordLen;
        if (target != m_highlights.end() && target->second.editor) {
            QPlainTextEdit* editor = target->second.editor;
            // The document counts one character more than the text holds, hence the -1; clamping
            // keeps positions valid if the text changed meanwhile. Offset 10, word at 3, length 4
            // gives 13 to 17.
            const int last = editor->document()->characterCount() - 1;
            QTextCursor cursor(editor->document());
            cursor.setPosition(std::clamp(start, 0, last));
            cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        emit speechEvent(int(event->id), start, event->wordLen);
        return;
    }
    }
}

void CVelVoice::customEvent(QEvent* event)
{
    // Other custom events go to the base class; speech notifications are handled here.
    if (event->type() != SpeechNotifyEventType()) {
        QObject::customEvent(event);
        return;
    }
    HandleSpeechEvent();
}

void CVelVoice::EnableButtons(bool on)
{
    // No buttons are known until SetJob has stored a window's controls.
    if (!m_owner)
        return;
    for (const QPointer<QWidget>& button : m_owner->buttons) {
        if (button)
            button->setEnabled(on);
    }
}

void CVelVoice::LoadTextFile(QPlainTextEdit* editor, const QString& path)
{
    // A missing editor, an empty path or a file that does not exist is ignored without a message.
    if (editor == nullptr || path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Error);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Error);
        return;
    }
    editor->setPlainText(DecodeEditorText(bytes));
}

bool CVelVoice::SaveTextFile(QPlainTextEdit* editor, const QString& path)
{
    if (path.isEmpty()) {
        ShowMessage(u"Please enter a file Name to save the text to!"_s, {}, PromptIcon::Information);
        return false;
    }
    if (editor == nullptr)
        return false;
    // Any failure to write the encoded text is reported and gives false.
    if (!SaveFileAtomically(path, EncodeEditorText(editor->toPlainText()))) {
        ShowMessage(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Error);
        return false;
    }
    return true;
}

// Returns 2 when nothing was chosen or there is no prompt, 1 after loading the chosen file; the
// path changes only on a choice.
int CVelVoice::ChooseTextFile(QPlainTextEdit* editor, QString& path)
{
    FileDialogRequest request;
    request.title = u"Open"_s;
    request.initialPath = path;
    request.filter = u"Text Files (*.txt);;Rtf Files (*.rtf)"_s;
    const std::optional<QString> chosen = m_prompt != nullptr ? m_prompt->OpenFile(request) : std::nullopt;
    if (!chosen)
        return 2;
    path = *chosen;
    LoadTextFile(editor, path);
    return 1;
}

int CVelVoice::ChooseAudioFile(QString& path)
{
    FileDialogRequest request;
    request.title = u"Save As"_s;
    request.initialPath = path;
    request.filter = u"Audio Files (*.wav);;Mp3 Files (*.mp3)"_s;
    request.defaultSuffix = u"wav"_s;
    const std::optional<QString> chosen = m_prompt != nullptr ? m_prompt->SaveFile(request) : std::nullopt;
    if (!chosen)
        return 2;
    // The chosen name is stored as an absolute path.
    path = QFileInfo(*chosen).absoluteFilePath();
    return 1;
}

void CVelVoice::SetJob(const CVoiceControls& owner, QPlainTextEdit* editor, const QString& audioFile, int outputFormat)
{
    // Replaces the previous window's controls; they are held through guarded pointers.
    m_owner = std::make_unique<Controls>(owner);
    m_jobEditor = editor;
    m_audioFile = audioFile;
    m_outputFormat = outputFormat;
}

void CVelVoice::SetProgressDialog(CJobProgressDlg* dialog)
{
    m_progressDialog = dialog;
}

CJobProgressDlg* CVelVoice::ProgressDialog() const
{
    return m_progressDialog;
}

CJobChannel* CVelVoice::MakeChannel()
{
    auto* channel = new CJobChannel;
    // Stop cancels this channel, the latest one made.
    m_currentJob = channel;
    // The dialog of this job: a later job's dialog never hears from this worker,
    // and nothing reaches a dialog after its Cancel.
    if (CJobProgressDlg* dialog = m_progressDialog)
        dialog->SetJob(channel);
    // Each handler has this engine as context, so Qt runs it on the engine's thread even when the
    // worker emits from another thread.
    connect(channel, &CJobChannel::message, this,
        [this](const QString& text, const QString& caption, PromptIcon icon) { ShowMessage(text, caption, icon); });
    connect(channel, &CJobChannel::openAddress, this, [this](const QString& address) { OpenWithDesktop(address); });
    connect(channel, &CJobChannel::statsChanged, this, [this](const CVelStats& stats) { m_stats = stats; });
    connect(channel, &CJobChannel::finished, this, [this](bool created) { m_audioCreated = created; });
    return channel;
}

void CVelVoice::CreateAudioFile()
{
    EnableButtons(false);
    CJobChannel* channel = MakeChannel();
    // Unless the user stopped speech since the last job (as the Chapter page
    // does first), the start is shown.
    if (!m_stoppedBeforeJob)
        emit channel->progress(5);
    m_stoppedBeforeJob = false;

    CAudioJobParams params;
    // The editor's whole text is selected and becomes the job's input; without an editor the text
    // is empty.
    if (QPlainTextEdit* editor = m_jobEditor) {
        QTextCursor cursor(editor->document());
        cursor.select(QTextCursor::Document);
        editor->setTextCursor(cursor);
        params.text = editor->toPlainText();
    }
    params.audioFile = m_audioFile;
    // Output format 1 means MP3; any other value does not.
    params.mp3 = m_outputFormat == 1;
    params.encoder = CMp3Encoder::EncoderProgram();
    params.helpAddress = CMp3Encoder::HelpAddress();
    params.service = m_service.get();
    params.format = AudioFormat();
    params.rules = m_rules;
    params.tags = m_audioTags;
    params.subtitles = m_subtitleFormats;
    // Cleared here and set again by the channel's finished signal.
    m_audioCreated = false;
    m_stats.Reset();
    m_stats.sz_txt = qint32(params.text.size());
    m_jobs->StartCreateAudioFile(channel, std::move(params));
}

void CVelVoice::ReadAloud()
{
    CJobChannel* channel = MakeChannel();
    m_stoppedBeforeJob = false;
    // The words are highlighted as they are heard, through the speech events.
    if (QPlainTextEdit* editor = m_jobEditor)
        SpeakAll(editor);
    m_jobs->StartReadAloud(channel, m_service.get());
}

void CVelVoice::CancelJob(CJobChannel* job)
{
    if (job != nullptr)
        job->Cancel();
    // Stop then also cancels the latest job, which may differ from the one given.
    Stop();
}

void CVelVoice::WaitForJobs()
{
    // Blocks until the runner's Wait returns.
    m_jobs->Wait();
}
