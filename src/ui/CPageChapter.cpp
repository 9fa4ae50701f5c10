/*
 * A Qt page that edits one chapter of the current book: its title, text file, source URL, audio
 * format and file name, voice settings, and the chapter text. LoadFromChapter copies the
 * document's current chapter into member strings and shows them through ShowValues. TakeValues
 * reads the widgets back into those strings, and StoreChapterAndText writes them into the chapter
 * and saves the editor text to the input file. Voice work goes through m_engine, which
 * LoadFromChapter obtains from VoiceEngineFor; most actions return at once while it is null.
 * Retire turns on batch mode, which keeps the page from writing to the chapter, and m_loadCount
 * tells a long wait that another chapter was loaded meanwhile.
 */
#include "ui/CPageChapter.h"

#include "app/IPrompt.h"
#include "app/ProgramFiles.h"
#include "library/CBook.h"
#include "library/CChapter.h"
#include "library/CVelmoro_KELDoc.h"
#include "library/PronunciationFiles.h"
#include "speech/SubtitleSettings.h"
#include "ui/CExternalEditor.h"
#include "ui/CJobProgressDlg.h"
#include "ui/CMenuRichEditCtrl.h"
#include "ui/CRightSheet.h"
#include "ui/CVelVoice.h"
#include "ui/ImportBookDialog.h"
#include "ui/PageControls.h"
#include "ui/VoiceEngineFor.h"
#include "webimport/CWebImporter.h"
#include "webimport/WebImportSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Filter for the save dialog in SaveTextAs, in Qt's file dialog syntax with entries split by ";;".
const QString kTextFileFilter = u"Text Files (*.txt);;Rtf Files (*.rtf)"_s;

// Integer value of a decimal text; text that is not a number counts as 0.
int NumberOf(const QString& text)
{
    bool ok = false;
    // Trimming first lets padded text convert: " 12 " gives 12, while "12x" or an empty text gives
    // 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Selects the first item that begins with `text` (any case); false when none does.
bool SelectByPrefix(QComboBox* list, const QString& text)
{
    // The first match wins, so with items "Anna" and "Andrew" the prefix "an" selects "Anna".
    for (int item = 0; item < list->count(); ++item) {
        if (list->itemText(item).startsWith(text, Qt::CaseInsensitive)) {
            // The blocker keeps currentIndexChanged from reaching OnVoiceChanged or
            // OnQualityChanged; LoadFromChapter applies voice and quality itself once everything
            // is set.
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(item);
            return true;
        }
    }
    return false;
}

} // namespace

// The widgets must exist before ConnectControls wires them, and no chapter is loaded here: until
// LoadFromChapter runs, m_engine is not set and the voice buttons do nothing.
CPageChapter::CPageChapter(CVelmoro_KELDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"PageChapter"_s);
    setAccessibleName(u"Chapter"_s);
    CRightSheet::ApplyDialogColours(this);
    BuildControls();
    ConnectControls();
    ShowValues();
    m_editor->setPlainText(DefaultText());
}

// The placeholder shown when there is no chapter, and when no text file has been loaded into the
// editor.
QString CPageChapter::DefaultText()
{
    return u"Please type your text here."_s;
}

// Builds three group boxes, a row of action buttons and the text editor inside one widget that a
// scroll area holds.
void CPageChapter::BuildControls()
{
    auto* titleGroup = new QGroupBox(u"Chapter Title"_s);
    m_title = MakePageEdit(u"ChapterTitle"_s, u"Chapter Title"_s);
    auto* titleLayout = new QVBoxLayout(titleGroup);
    titleLayout->addWidget(m_title);

    auto* filesGroup = new QGroupBox(u"Files"_s);
    m_inputFile = MakePageEdit(u"InputTextFile"_s, u"Input Text File Name where imported text will be saved to"_s);
    m_saveTextAs = MakePageButton(u"Save Te&xt As"_s, u"SaveTextAs"_s);
    m_url = MakePageEdit(u"ImportUrl"_s, u"URL To Import Data From"_s);
    m_importWeb = MakePageButton(u"Import From &Web"_s, u"ImportFromWeb"_s);
    m_importText = MakePageButton(u"&Import TextFile"_s, u"ImportTextFile"_s);
    // Item order matters: index 1 is mp3, which Play and RunJob test as m_formatIndex == 1; index
    // 0 (wave) is also the fallback.
    m_format = MakePageList(u"OutputFormat"_s, u"Wav/Mp3"_s);
    m_format->addItems({u"wave"_s, u"mp3"_s});
    m_format->setMinimumContentsLength(5);
    m_audioFile = MakePageEdit(u"AudioFile"_s, u"Wav/Mp3 File Name"_s);
    m_saveAudioAs = MakePageButton(u"Save &Audio As"_s, u"SaveAudioAs"_s);
    m_generate = MakePageButton(u"&Generate Audio"_s, u"GenerateAudio"_s);
    m_play = MakePageButton(u"&Play"_s, u"Play"_s);
    // Play stays off until LoadFromChapter finds the chapter's audio file on disk.
    m_play->setEnabled(false);

    // A six-column grid; each label sits on the row above the control it names.
    auto* files = new QGridLayout(filesGroup);
    files->addWidget(
        MakePageLabel(u"Input Text File &Name  where imported text will be saved to"_s, m_inputFile), 0, 0, 1, 4);
    files->addWidget(m_inputFile, 1, 0, 1, 4);
    files->addWidget(m_saveTextAs, 1, 4, 1, 2);
    files->addWidget(MakePageLabel(u"&URL To Import Data From"_s, m_url), 2, 0, 1, 4);
    files->addWidget(m_url, 3, 0, 1, 3);
    files->addWidget(m_importWeb, 3, 3);
    files->addWidget(m_importText, 3, 4, 1, 2);
    files->addWidget(MakePageLabel(u"Wav/Mp&3"_s, m_format), 4, 0);
    files->addWidget(MakePageLabel(u"Wav/Mp3 File Na&me"_s, m_audioFile), 4, 1, 1, 3);
    files->addWidget(m_format, 5, 0);
    files->addWidget(m_audioFile, 5, 1);
    files->addWidget(m_saveAudioAs, 5, 2);
    files->addWidget(m_generate, 5, 3);
    files->addWidget(m_play, 5, 4);
    // The audio file name column takes any spare width.
    files->setColumnStretch(1, 1);

    auto* voiceGroup = new QGroupBox(u"Voice"_s);
    m_voice = MakePageList(u"VoiceList"_s, u"Voice"_s);
    m_quality = MakePageList(u"AudioQuality"_s, u"Audio Quality"_s);
    m_speedValue = MakePageValueBox(u"SpeedValue"_s, u"Speed value"_s);
    m_speedSlider = MakePageSlider(u"SpeedSlider"_s, u"Speed"_s);
    m_volumeValue = MakePageValueBox(u"VolumeValue"_s, u"Volume value"_s);
    m_volumeSlider = MakePageSlider(u"VolumeSlider"_s, u"Volume"_s);
    auto* voice = new QGridLayout(voiceGroup);
    voice->addWidget(MakePageLabel(u"&Voice"_s, m_voice), 0, 0);
    voice->addWidget(MakePageLabel(u"Audio &Quality"_s, m_quality), 0, 1);
    auto* speedLine = new QHBoxLayout;
    speedLine->addWidget(MakePageLabel(u"&Speed"_s, m_speedSlider));
    speedLine->addWidget(m_speedValue);
    speedLine->addStretch(1);
    auto* volumeLine = new QHBoxLayout;
    volumeLine->addWidget(MakePageLabel(u"Vo&lume"_s, m_volumeSlider));
    volumeLine->addWidget(m_volumeValue);
    volumeLine->addStretch(1);
    voice->addLayout(speedLine, 0, 2);
    voice->addLayout(volumeLine, 0, 3);
    voice->addWidget(m_voice, 1, 0);
    voice->addWidget(m_quality, 1, 1);
    voice->addWidget(m_speedSlider, 1, 2);
    voice->addWidget(m_volumeSlider, 1, 3);
    // Equal stretch gives voice, quality, speed and volume a quarter of the width each.
    for (int column = 0; column < 4; ++column)
        voice->setColumnStretch(column, 1);

    m_refresh = MakePageButton(u"&Refresh"_s, u"Refresh"_s);
    m_speak = MakePageButton(u"Spea&k"_s, u"Speak"_s);
    m_speakFromCursor = MakePageButton(u"Speak From &Cursor"_s, u"SpeakFromCursor"_s);
    m_stop = MakePageButton(u"S&top"_s, u"Stop"_s);
    m_externalEditor = MakePageButton(u"Use External e&ditor"_s, u"UseExternalEditor"_s);
    auto* actions = new QHBoxLayout;
    // Stretch factor 1 on each button splits the row evenly.
    for (QPushButton* button : {m_refresh, m_speak, m_speakFromCursor, m_stop, m_externalEditor})
        actions->addWidget(button, 1);

    m_editor = new CMenuRichEditCtrl;
    m_editor->setObjectName(u"ChapterText"_s);
    m_editor->setAccessibleName(u"Chapter text"_s);

    // In a sheet smaller than the controls need, the page scrolls rather than
    // squeezing them over each other.
    auto* contents = new QWidget;
    CRightSheet::ApplyDialogColours(contents);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(titleGroup);
    layout->addWidget(filesGroup);
    layout->addWidget(voiceGroup);
    layout->addLayout(actions);
    // The editor takes the remaining height; its minimum of 120 pixels makes the page scroll
    // rather than shrink the editor to nothing.
    layout->addWidget(m_editor, 1);
    m_editor->setMinimumHeight(120);

    auto* scroller = new QScrollArea;
    scroller->setObjectName(u"ChapterScroller"_s);
    scroller->setAccessibleName(u"Chapter"_s);
    // With no focus of its own, the scroller is skipped by the Tab key.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setFrameShape(QFrame::NoFrame);
    // The contents follow the viewport size and scroll only when it is smaller than they need.
    scroller->setWidgetResizable(true);
    scroller->setWidget(contents);
    auto* pageLayout = new QVBoxLayout(this);
    // Zero margins let the scroller fill the whole page.
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroller);
}

void CPageChapter::ConnectControls()
{
    // The filter lets eventFilter see these edits lose focus; Return in any of them confirms the
    // page.
    for (QLineEdit* edit : {m_title, m_inputFile, m_audioFile, m_url}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, &CPageChapter::Confirm);
    }
    connect(m_format, &QComboBox::currentIndexChanged, this, &CPageChapter::OnFormatChanged);
    connect(m_voice, &QComboBox::currentIndexChanged, this, &CPageChapter::OnVoiceChanged);
    connect(m_quality, &QComboBox::currentIndexChanged, this, &CPageChapter::OnQualityChanged);
    // The lambdas tell OnSliderMoved which of the two sliders moved.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this] { OnSliderMoved(m_speedSlider); });
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this] { OnSliderMoved(m_volumeSlider); });
    connect(m_speak, &QPushButton::clicked, this, &CPageChapter::Speak);
    connect(m_speakFromCursor, &QPushButton::clicked, this, &CPageChapter::SpeakFromCursor);
    connect(m_stop, &QPushButton::clicked, this, &CPageChapter::Stop);
    connect(m_play, &QPushButton::clicked, this, &CPageChapter::Play);
    connect(m_generate, &QPushButton::clicked, this, &CPageChapter::GenerateAudio);
    connect(m_saveAudioAs, &QPushButton::clicked, this, &CPageChapter::SaveAudioAs);
    connect(m_saveTextAs, &QPushButton::clicked, this, &CPageChapter::SaveTextAs);
    connect(m_importText, &QPushButton::clicked, this, &CPageChapter::ImportTextFile);
    connect(m_refresh, &QPushButton::clicked, this, &CPageChapter::Refresh);
    connect(m_externalEditor, &QPushButton::clicked, this, &CPageChapter::UseExternalEditor);
    connect(m_importWeb, &QPushButton::clicked, this, &CPageChapter::ImportFromWeb);
}

CPageChapter::~CPageChapter()
{
    // Cleared only while the document still points here, so a newer page that took over stays
    // registered.
    if (m_document.ActiveChapterPage() == this)
        m_document.SetActiveChapterPage(nullptr);
}

// Out of line: tests reach them through guarded pointers, which the
// optimiser cannot see through.
QPlainTextEdit* CPageChapter::Editor() const
{
    return m_editor;
}

QLineEdit* CPageChapter::TitleEdit() const
{
    return m_title;
}

bool CPageChapter::IsLoaded() const
{
    return m_loaded;
}

bool CPageChapter::IsBatchMode() const
{
    return m_batchMode;
}

CVoiceControls CPageChapter::VoiceControls() const
{
    CVoiceControls controls;
    // The engine takes a non-const window, while this method is const.
    controls.window = const_cast<CPageChapter*>(this);
    controls.voiceList = m_voice;
    controls.qualityList = m_quality;
    controls.speedSlider = m_speedSlider;
    controls.volumeSlider = m_volumeSlider;
    controls.speedValue = m_speedValue;
    controls.volumeValue = m_volumeValue;
    controls.editor = m_editor;
    // The same three buttons EnableButtons switches.
    controls.buttons = {m_speak, m_generate, m_play};
    return controls;
}

// Installed only on the four line edits, so leaving the text editor stores nothing; the event is
// passed on, never swallowed.
bool CPageChapter::eventFilter(QObject* watched, QEvent* event)
{
    // Every loss of the focus stores the chapter, changed or not (a menu
    // popping up over the box is no loss).
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        StoreToChapter();
    return QWidget::eventFilter(watched, event);
}

void CPageChapter::TakeValues()
{
    m_titleText = m_title->text();
    m_inputFileText = m_inputFile->text();
    m_urlText = m_url->text();
    // With no selection currentIndex is -1, which becomes 0 (wave). The speed and volume texts are
    // not read here: OnSliderMoved and LoadFromChapter set them.
    m_formatIndex = qMax(0, m_format->currentIndex());
    m_audioFileText = m_audioFile->text();
}

void CPageChapter::ShowValues()
{
    m_title->setText(m_titleText);
    m_inputFile->setText(m_inputFileText);
    m_url->setText(m_urlText);
    {
        // Without the blocker, currentIndexChanged would run OnFormatChanged, which stores the
        // chapter and calls ShowValues again while this update is half done.
        const QSignalBlocker blocker(m_format);
        m_format->setCurrentIndex(m_formatIndex);
    }
    m_audioFile->setText(m_audioFileText);
    m_speedValue->setText(m_speedText);
    m_volumeValue->setText(m_volumeText);
}

void CPageChapter::EnableButtons(bool on)
{
    for (QPushButton* button : {m_speak, m_generate, m_play})
        button->setEnabled(on);
}

void CPageChapter::LoadFromChapter()
{
    // The page may have shown another chapter before: it starts over as a new page would.
    m_retired = false;
    m_loaded = false;
    // UseExternalEditor compares this count before and after its wait.
    ++m_loadCount;
    // The page registers as the active one even when there is no chapter to show.
    m_document.SetActiveChapterPage(this);
    const CChapter* chapter = m_document.CurrentChapter();
    m_engine = &VoiceEngineFor(m_document, VoiceControls());
    // With no chapter the widgets keep what they showed and m_loaded stays false.
    if (!chapter)
        return;

    m_titleText = chapter->ch_title;
    m_inputFileText = chapter->ch_input_txt;
    m_audioFileText = chapter->ch_output_file;
    // Play is enabled only for a named path that exists as a regular file.
    m_play->setEnabled(!m_audioFileText.isEmpty() && QFileInfo(m_audioFileText).isFile());

    m_speedText = chapter->ch_voice_speed;
    {
        const QSignalBlocker blocker(m_speedSlider);
        // Blocked so that OnSliderMoved does not replace m_speedText with the engine's text; a
        // speed that is not a number puts the slider at 0, clamped to its range.
        m_speedSlider->setValue(NumberOf(m_speedText));
    }
    // The speed is then passed to the engine explicitly.
    m_engine->OnHScroll(VoiceControls(), m_speedSlider);
    // The volume is shown; the voice keeps its own until the slider moves.
    m_volumeText = chapter->ch_voice_vol;
    {
        const QSignalBlocker blocker(m_volumeSlider);
        m_volumeSlider->setValue(NumberOf(m_volumeText));
    }

    // The first format whose name starts with the stored text is chosen: "mp3" gives index 1, and
    // text that matches no item leaves 0 (wave).
    m_formatIndex = 0;
    for (int item = 0; item < m_format->count(); ++item) {
        if (m_format->itemText(item).startsWith(chapter->ch_output_format, Qt::CaseInsensitive)) {
            m_formatIndex = item;
            break;
        }
    }
    // An empty name names no item: the engine's own choice stays.
    if (!chapter->ch_voice_name.isEmpty())
        SelectByPrefix(m_voice, chapter->ch_voice_name);
    if (!chapter->ch_voice_quality.isEmpty())
        SelectByPrefix(m_quality, chapter->ch_voice_quality);

    m_urlText = chapter->ch_input_url;
    ShowValues();

    // Text that could not be saved into this file stays on show; the file still
    // holds the old text.
    if (m_unsavedTextFile.isEmpty() || m_unsavedTextFile != m_inputFileText) {
        m_unsavedTextFile.clear();
        m_editor->setPlainText(DefaultText());
        if (!m_inputFileText.isEmpty())
            m_engine->LoadTextFile(m_editor, m_inputFileText);
    }

    // Speech from the previous chapter stops, and voice and quality are applied here because their
    // selection changes were blocked.
    m_engine->Stop();
    m_engine->ApplyVoice(VoiceControls());
    m_engine->ApplyAudioQuality(VoiceControls());
    // Set only after a full load; the early return above leaves it false.
    m_loaded = true;
}

void CPageChapter::StoreToChapter()
{
    StoreChapterAndText();
}

// Returns false only when saving the text file fails; batch mode, a retired page or a missing
// chapter return true without writing anything.
bool CPageChapter::StoreChapterAndText()
{
    if (m_batchMode || m_retired)
        return true;
    TakeValues();
    CChapter* chapter = m_document.CurrentChapter();
    if (!chapter) {
        // With no chapter, the values just taken are shown again unchanged.
        ShowValues();
        return true;
    }
    bool saved = true;
    chapter->ch_title = m_titleText;
    // The format is stored as the item's text, not its index.
    chapter->ch_output_format = m_format->currentText();

    // The last four characters in lower case: "Ch1.MP3" gives ".mp3".
    const QString extension = m_audioFileText.right(4).toLower();
    const QString stem = m_document.AudioFileStem(m_document.CurrentChapterIndex());
    // A name whose extension does not fit the format is replaced, not renamed: format "mp3" with
    // "x.wav" gives BookFolder + stem + ".mp3", and wave with "x.mp3" gives BookFolder + stem +
    // ".wav".
    if (chapter->ch_output_format != u"mp3"_s && extension != u".wav"_s)
        m_audioFileText = m_document.BookFolder() + stem + u".wav"_s;
    else if (chapter->ch_output_format == u"mp3"_s && extension != u".mp3"_s)
        m_audioFileText = m_document.BookFolder() + stem + u".mp3"_s;

    chapter->ch_voice_name = m_voice->currentText();
    chapter->ch_voice_quality = m_quality->currentText();
    chapter->ch_voice_speed = m_speedText;
    chapter->ch_voice_vol = m_volumeText;
    chapter->ch_input_url = m_urlText;
    chapter->ch_output_file = m_audioFileText;

    // An empty or blank input file name is derived from the chapter title, and its folder is
    // created before the save below.
    m_inputFileText = m_inputFileText.trimmed();
    if (m_inputFileText.isEmpty()) {
        m_inputFileText = m_document.ChapterTextFilePath(chapter->ch_title);
        MakeSureDirectoryPathExists(m_inputFileText);
        ShowValues();
    }
    chapter->ch_input_txt = m_inputFileText;
    // Without an engine nothing is written and saved stays true.
    if (m_engine)
        saved = m_engine->SaveTextFile(m_editor, m_inputFileText);
    // LoadFromChapter reads this marker to keep unsaved text on show.
    m_unsavedTextFile = saved ? QString() : m_inputFileText;
    ShowValues();
    return saved;
}

void CPageChapter::Retire()
{
    // Batch mode makes StoreChapterAndText return at once, so a retired page no longer writes into
    // whatever chapter is current.
    m_retired = true;
    m_batchMode = true;
    m_loaded = false;
    if (m_document.ActiveChapterPage() == this)
        m_document.SetActiveChapterPage(nullptr);
}

// Blanks every field and the editor; the engine and the load count are left as they are.
void CPageChapter::ShowNoChapter()
{
    m_titleText.clear();
    m_inputFileText.clear();
    m_urlText.clear();
    m_formatIndex = 0;
    m_audioFileText.clear();
    m_speedText.clear();
    m_volumeText.clear();
    ShowValues();
    m_editor->setPlainText(DefaultText());
    m_play->setEnabled(false);
}

void CPageChapter::PostPlay()
{
    // Queued, so Play runs from the event loop after the current handler has returned.
    QMetaObject::invokeMethod(this, &CPageChapter::Play, Qt::QueuedConnection);
}

void CPageChapter::Confirm()
{
    TakeValues();
    // A chapter without a title is refused before anything is saved.
    if (m_titleText.isEmpty()) {
        m_document.Prompt().Message(u"Please Enter a Title for the chapter"_s);
        return;
    }
    // The page is rebuilt from the files below: with the text not saved, the
    // editor would lose it. It stays on show for another try.
    if (m_engine && !m_engine->SaveTextFile(m_editor, m_inputFileText))
        return;
    // StoreToChapter saves the text a second time, together with the chapter fields.
    StoreToChapter();
    // The document stops pointing at this page before the sheet rebuilds it.
    m_document.SetActiveChapterPage(nullptr);
    // The sheet rebuilds the Chapter page from the saved record.
    m_document.SaveAndNotify();
}

void CPageChapter::OnFormatChanged()
{
    // Storing at once makes the audio file extension follow the format: switching to mp3 turns the
    // name into BookFolder + stem + ".mp3".
    StoreToChapter();
}

void CPageChapter::OnVoiceChanged()
{
    if (m_engine)
        m_engine->ApplyVoice(VoiceControls());
}

void CPageChapter::OnQualityChanged()
{
    if (m_engine)
        m_engine->ApplyAudioQuality(VoiceControls());
}

void CPageChapter::OnSliderMoved(QSlider* slider)
{
    if (!m_engine)
        return;
    m_engine->OnHScroll(VoiceControls(), slider);
    // Only the slider that moved takes the engine's value: the other keeps the
    // chapter's, which the voice may not have yet.
    if (slider == m_speedSlider)
        m_speedText = m_engine->SpeedText();
    else
        m_volumeText = m_engine->VolumeText();
    // Both boxes are shown from the member strings, whichever slider moved.
    m_speedValue->setText(m_speedText);
    m_volumeValue->setText(m_volumeText);
}

void CPageChapter::ApplyPronunciationRules()
{
    // Read each time, so that rules edited meanwhile are used at once.
    const CBook* book = m_document.CurrentBook();
    // Callers check m_engine before calling this method.
    QString error;
    const std::optional<PronunciationRules> rules
        = PronunciationFiles::rulesForBook(m_document.DataFilePath(), book ? book->bk_title : QString(), &error);
    if (!rules)
        m_document.Prompt().Message(error + u"\n\n"_s + tr("The text is spoken without pronunciation rules."));
    // On failure the engine gets an empty rule set, so speaking still goes ahead.
    m_engine->SetPronunciationRules(rules.value_or(PronunciationRules()));
}

void CPageChapter::Speak()
{
    if (!m_engine)
        return;
    // Rules and voice are applied before each reading, so list changes since the last one take
    // effect.
    ApplyPronunciationRules();
    m_engine->ApplyVoice(VoiceControls());
    m_engine->SpeakAll(m_editor);
}

void CPageChapter::SpeakFromCursor()
{
    if (!m_engine)
        return;
    ApplyPronunciationRules();
    m_engine->ApplyVoice(VoiceControls());
    m_engine->SpeakFromCursor(m_editor);
}

void CPageChapter::Stop()
{
    if (m_engine)
        m_engine->Stop();
}

void CPageChapter::Play()
{
    if (!m_engine)
        return;
    // Taken first, so a file name edited but not yet stored is the one played.
    TakeValues();
    // Index 1 (mp3) opens with the desktop's default program; anything else the engine plays as
    // wave.
    if (m_formatIndex == 1)
        m_document.Prompt().OpenWithDesktop(m_audioFileText);
    else
        m_engine->PlayWave(m_audioFileText);
}

void CPageChapter::GenerateAudio()
{
    // One interactive job, index 0 of 1; not batch, so cancelling it does not mark the batch
    // cancelled.
    RunJob(Job::CreateAudio, 0, 1, false);
}

bool CPageChapter::RunCreateAudioJob(int jobIndex, int jobCount)
{
    // Batch: a cancelled dialog sets the sheet's batch-cancelled flag.
    return RunJob(Job::CreateAudio, jobIndex, jobCount, true);
}

bool CPageChapter::RunReadAloudJob(int jobIndex, int jobCount)
{
    return RunJob(Job::ReadAloud, jobIndex, jobCount, true);
}

AudioTags CPageChapter::TagsOfCurrentChapter() const
{
    AudioTags tags;
    const CBook* book = m_document.Library().CurrentBook();
    const int index = m_document.CurrentChapterIndex();
    // An index outside the book's chapters gives empty tags.
    if (book == nullptr || index < 0 || index >= int(book->chapters.size()))
        return tags;
    // The page's title, perhaps not yet stored, comes before the saved one.
    tags.title = m_titleText.isEmpty() ? book->chapters[size_t(index)].ch_title : m_titleText;
    tags.album = book->bk_title;
    tags.artist = book->bk_author;
    // Tracks count from 1: chapter index 2 of 10 gives track 3 of 10.
    tags.track = index + 1;
    tags.trackCount = int(book->chapters.size());
    return tags;
}

// Returns false only with no engine, a missing file name, or a failed start announcement; a
// cancelled job still returns true and reports itself through the sheet.
bool CPageChapter::RunJob(Job job, int jobIndex, int jobCount, bool batch)
{
    if (!m_engine)
        return false;
    TakeValues();
    ApplyPronunciationRules();
    if (job == Job::CreateAudio) {
        if (m_audioFileText.isEmpty() || m_inputFileText.isEmpty()) {
            m_document.Prompt().Message(u"Either the Audio file or the Input text file is empty. Please enter a "
                                        u"valid file name for both"_s);
            return false;
        }
        m_engine->SaveTextFile(m_editor, m_inputFileText);
        m_engine->Stop();
        // A negative result from the announcement ends the job before the dialog opens.
        if (m_engine->SpeakText(u"Starting The Book Creation"_s) < 0)
            return false;
    }

    CVelVoice* engine = m_engine;
    // The dialog lives on this stack frame and the engine reports its progress to it.
    CJobProgressDlg dialog(jobIndex, jobCount, *engine, window());
    engine->SetProgressDialog(&dialog);
    engine->ApplyVoice(VoiceControls());
    // Format code 1 for mp3, 0 for wave.
    engine->SetJob(VoiceControls(), m_editor, m_audioFileText, m_formatIndex == 1 ? 1 : 0);
    engine->SetAudioTags(TagsOfCurrentChapter());
    engine->SetSubtitleFormats(SubtitleSettings::formats());
    switch (job) {
    case Job::CreateAudio:
        engine->CreateAudioFile();
        break;
    case Job::ReadAloud:
        engine->ReadAloud();
        break;
    }
    // The dialog is application modal: the selection cannot move while the job runs.
    const int result = dialog.exec();
    // Only a batch run with a sheet marks cancellation; an interactive run just closes.
    if (result != QDialog::Accepted && batch && m_sheet)
        m_sheet->SetBatchCancelled(true);

    switch (job) {
    case Job::CreateAudio:
        EnableButtons(true);
        // A failed or cancelled creation left the old audio file, so its figures stay.
        if (engine->AudioCreated())
            engine->Stats().StoreInCurrentChapter(m_document.Library());
        break;
    case Job::ReadAloud:
        // Reading aloud measures nothing: the chapter keeps the figures of its
        // last audio creation.
        EnableButtons(true);
        break;
    }
    return true;
}

// ChooseAudioFile takes the path in and out and returns 1 when a file was chosen; only then do the
// member and the box change.
void CPageChapter::SaveAudioAs()
{
    if (!m_engine)
        return;
    TakeValues();
    QString path = m_audioFileText;
    if (m_engine->ChooseAudioFile(path) == 1) {
        m_audioFileText = path;
        ShowValues();
    }
}

// Cancelling the dialog changes nothing; a chosen name goes through Confirm, which saves the text
// into the new file and stores the chapter.
void CPageChapter::SaveTextAs()
{
    TakeValues();
    FileDialogRequest request;
    request.title = u"Save As"_s;
    request.initialPath = m_inputFileText;
    request.filter = kTextFileFilter;
    const std::optional<QString> chosen = m_document.Prompt().SaveFile(request);
    if (!chosen)
        return;
    m_inputFileText = *chosen;
    ShowValues();
    Confirm();
}

void CPageChapter::ImportTextFile()
{
    if (!m_engine)
        return;
    TakeValues();
    QString path = m_inputFileText;
    // ChooseTextFile loads into the editor and returns 1 on success; only then is the new name
    // shown.
    if (m_engine->ChooseTextFile(m_editor, path) == 1) {
        m_inputFileText = path;
        ShowValues();
    }
}

void CPageChapter::Refresh()
{
    if (!m_engine)
        return;
    TakeValues();
    // Reloads from the file, replacing whatever is in the editor.
    m_engine->LoadTextFile(m_editor, m_inputFileText);
    m_editor->viewport()->update();
    repaint();
}

void CPageChapter::UseExternalEditor()
{
    if (!m_engine)
        return;
    // The outside editor works on the file: what was typed here goes into it
    // first, or the reload afterwards would throw it away.
    if (m_batchMode) {
        TakeValues();
        if (!m_inputFileText.isEmpty() && !m_engine->SaveTextFile(m_editor, m_inputFileText))
            return;
    } else if (!StoreChapterAndText()) {
        return; // the editor would open, and bring back, the old text
    }
    // The wait runs the event loop: should the page be given another chapter
    // meanwhile, the file edited is no longer the one on show.
    const int load = m_loadCount;
    CExternalEditor editor(window());
    const CExternalEditor::Outcome outcome = editor.Run(m_inputFileText);
    // Another load happened meanwhile: the return skips Refresh, so the new chapter's text is not
    // replaced by this file.
    if (load != m_loadCount)
        return;
    switch (outcome) {
    case CExternalEditor::Outcome::Closed:
        break;
    case CExternalEditor::Outcome::NotStarted:
        m_document.Prompt().Message(editor.Program().isEmpty()
                ? u"No text editor was found. Name one in the setting TEXT_EDITOR of section TOOLS."_s
                : u"The text editor %1 could not be started."_s.arg(editor.Program()));
        break;
    }
    // The file is reloaded after both outcomes.
    Refresh();
}

void CPageChapter::ImportFromWeb()
{
    TakeValues();
    // A blank input name gets a temporary file in the configuration folder.
    if (m_inputFileText.trimmed().isEmpty()) {
        QString folder = m_document.Conf().cnf_dir;
        // A trailing slash is added so the folder and the file name join correctly.
        if (!folder.endsWith(u'/'))
            folder += u'/';
        MakeSureDirectoryPathExists(folder);
        m_inputFileText = CVelVoice::MakeTempFileName(folder);
        if (m_inputFileText.isEmpty()) {
            m_document.Prompt().Message(u"File Write Error:\nCould not access %1"_s.arg(folder));
            return;
        }
    }
    // An empty URL starts at the default import page.
    if (m_urlText.isEmpty())
        m_urlText = DefaultImportStartPage();
    // No nested event loop: what the dialog imports is saved and announced
    // while it is open, and the page goes on once it has closed.
    auto* importer = new CWebImporter(m_document, m_urlText, m_inputFileText, window());
    // The importer deletes itself when closed; the page keeps no pointer to it.
    importer->setAttribute(Qt::WA_DeleteOnClose);
    ImportBookDialog::offerFromBrowser(m_document, *importer);
    // The dialog may have rewritten the current chapter: the page is loaded again from it.
    connect(importer, &QDialog::finished, this, [this] { m_document.SaveAndNotify(); });
    // open() shows the dialog window modal and returns at once.
    importer->open();
}
