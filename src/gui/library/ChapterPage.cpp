#include "gui/library/ChapterPage.h"

#include "audio/TempFileName.h"
#include "base/ProgramFiles.h"
#include "base/Prompt.h"
#include "gui/dialogs/ImportBookDialog.h"
#include "gui/library/ChapterTextEdit.h"
#include "gui/library/ExternalEditor.h"
#include "gui/library/PageControls.h"
#include "gui/library/PageSheet.h"
#include "gui/voice/EditorSpeech.h"
#include "gui/voice/JobProgressDialog.h"
#include "gui/voice/SpeechProblems.h"
#include "gui/voice/VoiceEngineFor.h"
#include "gui/voice/VoiceSettingsWidget.h"
#include "library/Book.h"
#include "library/Chapter.h"
#include "library/Document.h"
#include "library/OutputFormat.h"
#include "library/PronunciationFiles.h"
#include "render/JobChannel.h"
#include "render/SubtitleSettings.h"
#include "render/VoiceEngine.h"
#include "webimport/WebImportSettings.h"
#include "webimport/WebImporter.h"

#include <QComboBox>
#include <QCoreApplication>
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

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString textFileFilter()
{
    return QCoreApplication::translate("ChapterPage", "Text Files (*.txt);;Rtf Files (*.rtf)");
}

} // namespace

ChapterPage::ChapterPage(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_files(document.prompt())
{
    setObjectName(u"PageChapter"_s);
    setAccessibleName(tr("Chapter"));
    PageSheet::applyDialogColours(this);
    buildControls();
    m_speech = new EditorSpeech(m_editor);
    connectControls();
    m_editor->setPlainText(defaultText());
}

QString ChapterPage::defaultText()
{
    return tr("Please type your text here.");
}

void ChapterPage::buildControls()
{
    auto* titleGroup = new QGroupBox(tr("Chapter Title"));
    m_title = makePageEdit(u"ChapterTitle"_s, tr("Chapter Title"));
    auto* titleLayout = new QVBoxLayout(titleGroup);
    titleLayout->addWidget(m_title);

    auto* filesGroup = new QGroupBox(tr("Files"));
    m_inputFile = makePageEdit(u"InputTextFile"_s, tr("Input Text File Name where imported text will be saved to"));
    m_saveTextAs = makePageButton(tr("Save Te&xt As"), u"SaveTextAs"_s);
    m_url = makePageEdit(u"ImportUrl"_s, tr("URL To Import Data From"));
    m_importWeb = makePageButton(tr("Import From &Web"), u"ImportFromWeb"_s);
    m_importText = makePageButton(tr("&Import TextFile"), u"ImportTextFile"_s);
    m_format = makePageList(u"OutputFormat"_s, tr("Wav/Mp3"));
    m_format->addItems(outputFormatTexts());
    m_format->setMinimumContentsLength(5);
    m_audioFile = makePageEdit(u"AudioFile"_s, tr("Wav/Mp3 File Name"));
    m_saveAudioAs = makePageButton(tr("Save &Audio As"), u"SaveAudioAs"_s);
    m_generate = makePageButton(tr("&Generate Audio"), u"GenerateAudio"_s);
    m_play = makePageButton(tr("&Play"), u"Play"_s);
    m_play->setEnabled(false);

    auto* files = new QGridLayout(filesGroup);
    files->addWidget(
        makePageLabel(tr("Input Text File &Name where imported text will be saved to"), m_inputFile), 0, 0, 1, 4);
    files->addWidget(m_inputFile, 1, 0, 1, 4);
    files->addWidget(m_saveTextAs, 1, 4, 1, 2);
    files->addWidget(makePageLabel(tr("&URL To Import Data From"), m_url), 2, 0, 1, 4);
    files->addWidget(m_url, 3, 0, 1, 3);
    files->addWidget(m_importWeb, 3, 3);
    files->addWidget(m_importText, 3, 4, 1, 2);
    files->addWidget(makePageLabel(tr("Wav/Mp&3"), m_format), 4, 0);
    files->addWidget(makePageLabel(tr("Wav/Mp3 File Na&me"), m_audioFile), 4, 1, 1, 3);
    files->addWidget(m_format, 5, 0);
    files->addWidget(m_audioFile, 5, 1);
    files->addWidget(m_saveAudioAs, 5, 2);
    files->addWidget(m_generate, 5, 3);
    files->addWidget(m_play, 5, 4);
    files->setColumnStretch(1, 1);

    auto* voiceGroup = new QGroupBox(tr("Voice"));
    m_voiceSettings = new VoiceSettingsWidget(VoiceSettingsWidget::Arrangement::Row);
    auto* voice = new QVBoxLayout(voiceGroup);
    voice->addWidget(m_voiceSettings);

    m_refresh = makePageButton(tr("&Refresh"), u"Refresh"_s);
    m_speak = makePageButton(tr("Spea&k"), u"Speak"_s);
    m_speakFromCursor = makePageButton(tr("Speak From &Cursor"), u"SpeakFromCursor"_s);
    m_stop = makePageButton(tr("S&top"), u"Stop"_s);
    m_externalEditor = makePageButton(tr("Use External e&ditor"), u"UseExternalEditor"_s);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {m_refresh, m_speak, m_speakFromCursor, m_stop, m_externalEditor})
        actions->addWidget(button, 1);

    m_editor = new ChapterTextEdit;
    m_editor->setObjectName(u"ChapterText"_s);
    // Any change of the text, typed or pasted or put there, is to be written.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_textEdited = true; });
    m_editor->setAccessibleName(tr("Chapter text"));

    // In a sheet smaller than the controls need, the page scrolls rather than
    // squeezing them over each other.
    auto* contents = new QWidget;
    PageSheet::applyDialogColours(contents);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(titleGroup);
    layout->addWidget(filesGroup);
    layout->addWidget(voiceGroup);
    layout->addLayout(actions);
    layout->addWidget(m_editor, 1);
    m_editor->setMinimumHeight(120);

    auto* scroller = new QScrollArea;
    scroller->setObjectName(u"ChapterScroller"_s);
    scroller->setAccessibleName(tr("Chapter"));
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(contents);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroller);
}

void ChapterPage::connectControls()
{
    for (QLineEdit* edit : {m_title, m_inputFile, m_audioFile, m_url}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, &ChapterPage::confirm);
    }
    connect(m_format, &QComboBox::currentIndexChanged, this, &ChapterPage::onFormatChanged);
    connect(m_voiceSettings->voiceList(), &QComboBox::currentIndexChanged, this, &ChapterPage::onVoiceChanged);
    connect(m_voiceSettings->qualityList(), &QComboBox::currentIndexChanged, this, &ChapterPage::onQualityChanged);
    connect(m_voiceSettings, &VoiceSettingsWidget::voicesRefilled, this, &ChapterPage::onVoicesRefilled);
    connect(m_speak, &QPushButton::clicked, this, &ChapterPage::speak);
    connect(m_speakFromCursor, &QPushButton::clicked, this, &ChapterPage::speakFromCursor);
    connect(m_stop, &QPushButton::clicked, this, &ChapterPage::stop);
    connect(m_play, &QPushButton::clicked, this, &ChapterPage::play);
    connect(m_generate, &QPushButton::clicked, this, &ChapterPage::generateAudio);
    connect(m_saveAudioAs, &QPushButton::clicked, this, &ChapterPage::saveAudioAs);
    connect(m_saveTextAs, &QPushButton::clicked, this, &ChapterPage::saveTextAs);
    connect(m_importText, &QPushButton::clicked, this, &ChapterPage::importTextFile);
    connect(m_refresh, &QPushButton::clicked, this, &ChapterPage::refresh);
    connect(m_externalEditor, &QPushButton::clicked, this, &ChapterPage::useExternalEditor);
    connect(m_importWeb, &QPushButton::clicked, this, &ChapterPage::importFromWeb);
}

ChapterPage::~ChapterPage()
{
    // A window closed under a running job: the job is cancelled (its worker
    // stops and keeps the old audio file), and its dialog goes with the page.
    if (JobProgressDialog* dialog = m_jobDialog) {
        disconnect(dialog, nullptr, this, nullptr);
        if (m_engine)
            m_engine->stop();
        delete dialog;
    }
    if (m_document.activeChapterPage() == this)
        m_document.setActiveChapterPage(nullptr);
}

// Out of line: tests reach them through guarded pointers, which the
// optimiser cannot see through.
QPlainTextEdit* ChapterPage::editor() const
{
    return m_editor;
}

QLineEdit* ChapterPage::titleEdit() const
{
    return m_title;
}

QComboBox* ChapterPage::voiceList() const
{
    return m_voiceSettings->voiceList();
}

QComboBox* ChapterPage::qualityList() const
{
    return m_voiceSettings->qualityList();
}

QSlider* ChapterPage::speedSlider() const
{
    return m_voiceSettings->speedSlider();
}

QSlider* ChapterPage::volumeSlider() const
{
    return m_voiceSettings->volumeSlider();
}

QLineEdit* ChapterPage::speedValue() const
{
    return m_voiceSettings->speedValue();
}

QLineEdit* ChapterPage::volumeValue() const
{
    return m_voiceSettings->volumeValue();
}

bool ChapterPage::isLoaded() const
{
    return m_loaded;
}

bool ChapterPage::isBatchMode() const
{
    return m_batchMode;
}

bool ChapterPage::eventFilter(QObject* watched, QEvent* event)
{
    // A loss of the focus stores what was changed (a menu popping up over the
    // box is no loss); what did not change is not written again.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        storeToChapter();
    return QWidget::eventFilter(watched, event);
}

void ChapterPage::enableSpeechButtons(bool on)
{
    // Play is not among them: it is on only while the audio file exists (see enableButtons).
    for (QPushButton* button : {m_speak, m_generate})
        button->setEnabled(on);
}

void ChapterPage::enableButtons(bool on)
{
    enableSpeechButtons(on);
    const QString audioFile = m_audioFile->text();
    setPlayEnabled(on && !audioFile.isEmpty() && QFileInfo(audioFile).isFile());
}

void ChapterPage::setPlayEnabled(bool on)
{
    if (m_play->isEnabledTo(this) == on)
        return;
    m_play->setEnabled(on);
    // The main window's Play command follows this button.
    if (m_document.activeChapterPage() == this)
        m_document.notifyCommandStatesChanged();
}

bool ChapterPage::canPlay() const
{
    return m_play->isEnabledTo(this);
}

void ChapterPage::onVoicesRefilled()
{
    // The speech service was started again: the voice and quality chosen here go to it.
    if (!m_engine)
        return;
    m_engine->applyVoice(m_voiceSettings->voiceId());
    m_engine->applyAudioQuality(m_voiceSettings->qualityFormatNumber());
}

void ChapterPage::loadFromChapter()
{
    // The page may have shown another chapter before: it starts over as a new page would.
    m_retired = false;
    m_loaded = false;
    ++m_loadCount;
    m_document.setActiveChapterPage(this);
    const Chapter* chapter = m_document.currentChapter();
    VoiceEngine* engine = &voiceEngineFor(m_document, this);
    if (engine != m_engine) {
        if (m_engine)
            disconnect(m_engine, nullptr, this, nullptr);
        // Stopped speech also ends the page's audio creation: its buttons come back.
        connect(engine, &VoiceEngine::stopped, this, [this] { enableSpeechButtons(true); });
        m_engine = engine;
        m_speech->setEngine(engine);
    }
    // The voice list is filled when the engine is bound first, not for each chapter.
    m_voiceSettings->setEngine(m_engine);
    if (!chapter)
        return;

    // The controls show the record; the page keeps no copy of it.
    m_title->setText(chapter->ch_title);
    m_inputFile->setText(chapter->ch_input_txt);
    m_audioFile->setText(chapter->ch_output_file);
    m_url->setText(chapter->ch_input_url);
    enableButtons(true);

    // The speed is applied to the voice; the volume is shown, and the voice
    // keeps its own until the slider moves. A name that names no voice (an
    // empty one included) shows the first voice, whichever chapter was shown before.
    const VoiceSettings settings = chapter->voiceSettings();
    m_voiceSettings->showSettings(settings);
    m_engine->setRate(settings.speed);
    {
        const QSignalBlocker blocker(m_format);
        m_format->setCurrentIndex(int(settings.format));
    }

    // Text that could not be saved into this file stays on show; the file still
    // holds the old text.
    const QString inputFile = m_inputFile->text();
    if (m_unsavedTextFile.isEmpty() || m_unsavedTextFile != inputFile) {
        m_unsavedTextFile.clear();
        m_editor->setPlainText(defaultText());
        if (!inputFile.isEmpty())
            m_files.load(m_editor, inputFile);
        m_textEdited = false;
    }

    m_engine->stop();
    m_engine->applyVoice(m_voiceSettings->voiceId());
    m_engine->applyAudioQuality(m_voiceSettings->qualityFormatNumber());
    m_loaded = true;
}

void ChapterPage::storeToChapter()
{
    storeChapterAndText();
}

bool ChapterPage::storeChapterAndText()
{
    if (m_batchMode || m_retired)
        return true;
    Chapter* chapter = m_document.currentChapter();
    if (!chapter)
        return true;
    chapter->ch_title = m_title->text();
    VoiceSettings settings = m_voiceSettings->settings();
    settings.format = OutputFormat(std::max(m_format->currentIndex(), 0));
    chapter->updateVoiceSettings(settings);

    QString audioFile = m_audioFile->text();
    const QString extension = audioFile.right(4).toLower();
    const QString stem = m_document.audioFileStem(m_document.currentChapterIndex());
    const QString suffix = outputFormatSuffix(chapter->outputFormat());
    if (extension != suffix) {
        audioFile = m_document.bookFolder() + stem + suffix;
        m_audioFile->setText(audioFile);
    }

    chapter->ch_input_url = m_url->text();
    chapter->ch_output_file = audioFile;

    QString inputFile = m_inputFile->text().trimmed();
    if (inputFile.isEmpty()) {
        inputFile = m_document.chapterTextFilePath(chapter->ch_title);
        makeSureDirectoryPathExists(inputFile);
    }
    if (inputFile != m_inputFile->text())
        m_inputFile->setText(inputFile);
    // The text goes to its file when it was edited, or when the file is not
    // there yet or another one is named: a mere loss of focus writes nothing.
    const bool textToWrite = m_textEdited || inputFile != chapter->ch_input_txt || !QFileInfo::exists(inputFile);
    chapter->ch_input_txt = inputFile;
    bool saved = true;
    if (m_engine && textToWrite) {
        saved = m_files.save(m_editor, inputFile);
        if (saved)
            m_textEdited = false;
    }
    m_unsavedTextFile = saved ? QString() : inputFile;
    return saved;
}

void ChapterPage::retire()
{
    m_retired = true;
    m_batchMode = true;
    m_loaded = false;
    if (m_document.activeChapterPage() == this)
        m_document.setActiveChapterPage(nullptr);
}

void ChapterPage::postPlay()
{
    QMetaObject::invokeMethod(this, &ChapterPage::play, Qt::QueuedConnection);
}

void ChapterPage::confirm()
{
    if (m_title->text().isEmpty()) {
        m_document.prompt().message(tr("Please Enter a Title for the chapter"));
        return;
    }
    // The page is rebuilt from the files below: with the text not saved, the
    // editor would lose it. It stays on show for another try.
    if (m_engine && !m_files.save(m_editor, m_inputFile->text()))
        return;
    storeToChapter();
    m_document.setActiveChapterPage(nullptr);
    // The sheet rebuilds the Chapter page from the saved record.
    m_document.saveAndNotify();
}

void ChapterPage::onFormatChanged()
{
    storeToChapter();
}

void ChapterPage::onVoiceChanged()
{
    if (m_engine)
        m_engine->applyVoice(m_voiceSettings->voiceId());
}

void ChapterPage::onQualityChanged()
{
    if (m_engine)
        m_engine->applyAudioQuality(m_voiceSettings->qualityFormatNumber());
}

void ChapterPage::applyPronunciationRules()
{
    // Read each time, so that rules edited meanwhile are used at once.
    const Book* book = m_document.currentBook();
    QString error;
    const std::optional<PronunciationRules> rules
        = PronunciationFiles::rulesForBook(m_document.dataFilePath(), book ? book->bk_title : QString(), &error);
    if (!rules)
        m_document.prompt().message(error + u"\n\n"_s + tr("The text is spoken without pronunciation rules."));
    m_engine->setPronunciationRules(rules.value_or(PronunciationRules()));
}

void ChapterPage::speak()
{
    if (!m_engine)
        return;
    applyPronunciationRules();
    m_engine->applyVoice(m_voiceSettings->voiceId());
    reportSpeechResult(m_document.prompt(), m_speech->speakAll());
}

void ChapterPage::speakFromCursor()
{
    if (!m_engine)
        return;
    applyPronunciationRules();
    m_engine->applyVoice(m_voiceSettings->voiceId());
    reportSpeechResult(m_document.prompt(), m_speech->speakFromCursor());
}

void ChapterPage::stop()
{
    if (m_engine)
        m_engine->stop();
}

void ChapterPage::play()
{
    if (!m_engine)
        return;
    if (m_format->currentIndex() == 1)
        m_document.prompt().openWithDesktop(m_audioFile->text());
    else
        m_engine->playWave(m_audioFile->text());
}

void ChapterPage::generateAudio()
{
    runJob(Job::CreateAudio, 0, 1, false);
}

bool ChapterPage::runCreateAudioJob(int jobIndex, int jobCount)
{
    return runJob(Job::CreateAudio, jobIndex, jobCount, true);
}

bool ChapterPage::runReadAloudJob(int jobIndex, int jobCount)
{
    return runJob(Job::ReadAloud, jobIndex, jobCount, true);
}

AudioTags ChapterPage::tagsOfCurrentChapter() const
{
    const Book* book = m_document.library().currentBook();
    const int index = m_document.currentChapterIndex();
    if (book == nullptr || index < 0 || index >= int(book->chapters.size()))
        return {};
    // The title as typed, not yet stored, names the audio it is made for.
    AudioTags tags = AudioTags::forChapter(*book, index);
    if (!m_title->text().isEmpty())
        tags.title = m_title->text();
    return tags;
}

bool ChapterPage::runJob(Job job, int jobIndex, int jobCount, bool batchStep)
{
    // One job at a time; a batch's chapters wait for its own steps.
    if (!m_engine || m_jobDialog || (!batchStep && m_sheet && m_sheet->isBatchRunning()))
        return false;
    const QString audioFile = m_audioFile->text();
    const QString inputFile = m_inputFile->text();
    applyPronunciationRules();
    if (job == Job::CreateAudio) {
        if (audioFile.isEmpty() || inputFile.isEmpty()) {
            m_document.prompt().message(tr("Either the Audio file or the Input text file is empty. Please enter a "
                                           "valid file name for both"));
            return false;
        }
        m_files.save(m_editor, inputFile);
        m_engine->stop();
        if (!reportSpeechResult(m_document.prompt(), m_engine->speak(tr("Starting The Book Creation"))))
            return false;
    }

    setPlayEnabled(false); // the file is being replaced
    // Modal to the window, so the selection cannot move while the job runs; no
    // loop of its own waits for it: its end arrives through `finished`.
    auto* dialog = new JobProgressDialog(jobIndex, jobCount, *m_engine, window());
    m_jobDialog = dialog;
    m_engine->applyVoice(m_voiceSettings->voiceId());
    auto* channel = new JobChannel;
    watchJob(channel);
    dialog->setJob(channel);
    switch (job) {
    case Job::CreateAudio: {
        enableSpeechButtons(false);
        AudioFileOrder order;
        QTextCursor cursor(m_editor->document());
        cursor.select(QTextCursor::Document);
        m_editor->setTextCursor(cursor);
        order.text = m_editor->toPlainText();
        order.audioFile = audioFile;
        order.format = m_format->currentIndex() == 1 ? OutputFormat::Mp3 : OutputFormat::Wav;
        order.tags = tagsOfCurrentChapter();
        order.subtitleFormats = SubtitleSettings::formats();
        m_engine->createAudioFile(channel, std::move(order));
        break;
    }
    case Job::ReadAloud:
        // The words are highlighted as they are heard.
        reportSpeechResult(m_document.prompt(), m_speech->speakAll());
        m_engine->readAloud(channel);
        break;
    }
    connect(dialog, &QDialog::finished, this, [this, dialog, job, batchStep, load = m_loadCount](int result) {
        // The figures belong to the chapter the job spoke, which is no longer
        // the current one when the page was given another meanwhile.
        onJobEnded(dialog, job == Job::CreateAudio && load == m_loadCount, batchStep, result);
    });
    dialog->open();
    return true;
}

void ChapterPage::onJobEnded(JobProgressDialog* dialog, bool createdAudio, bool batchStep, int result)
{
    dialog->deleteLater();
    if (m_jobDialog == dialog)
        m_jobDialog = nullptr;
    enableButtons(true);
    // A failed or cancelled creation left the old audio file, so its figures
    // stay. Reading aloud measures nothing: the chapter keeps the figures of
    // its last audio creation.
    if (createdAudio && m_engine && m_engine->audioCreated())
        m_engine->stats().storeInCurrentChapter(m_document.library());
    emit jobFinished(result == QDialog::Accepted, batchStep);
}

void ChapterPage::watchJob(JobChannel* job)
{
    Prompt& prompt = m_document.prompt();
    connect(job, &JobChannel::message, this, [&prompt](const QString& text, const QString& caption, PromptIcon icon) {
        prompt.message(text, caption, icon);
    });
    connect(
        job, &JobChannel::openAddress, this, [&prompt](const QString& address) { prompt.openWithDesktop(address); });
}

bool ChapterPage::isJobRunning() const
{
    return m_jobDialog != nullptr;
}

void ChapterPage::cancelJob()
{
    // Its dialog's Cancel: the worker stops, and the dialog's end reports it.
    if (JobProgressDialog* dialog = m_jobDialog)
        dialog->reject();
}

void ChapterPage::saveAudioAs()
{
    if (!m_engine)
        return;
    if (const std::optional<QString> path = m_files.chooseAudioFile(m_audioFile->text()))
        m_audioFile->setText(*path);
}

void ChapterPage::saveTextAs()
{
    FileDialogRequest request;
    request.title = tr("Save As");
    request.initialPath = m_inputFile->text();
    request.filter = textFileFilter();
    const std::optional<QString> chosen = m_document.prompt().saveFile(request);
    if (!chosen)
        return;
    m_inputFile->setText(*chosen);
    confirm();
}

void ChapterPage::importTextFile()
{
    if (!m_engine)
        return;
    if (const std::optional<QString> path = m_files.chooseTextFile(m_editor, m_inputFile->text()))
        m_inputFile->setText(*path);
}

void ChapterPage::refresh()
{
    if (!m_engine)
        return;
    m_files.load(m_editor, m_inputFile->text());
    m_editor->viewport()->update();
    repaint();
}

void ChapterPage::useExternalEditor()
{
    if (!m_engine)
        return;
    // The outside editor works on the file: what was typed here goes into it
    // first, or the reload afterwards would throw it away.
    if (m_batchMode) {
        const QString file = m_inputFile->text();
        if (!file.isEmpty() && !m_files.save(m_editor, file))
            return;
    } else if (!storeChapterAndText()) {
        return; // the editor would open, and bring back, the old text
    }
    // Should the page be given another chapter while the editor runs, the
    // file edited is no longer the one on show.
    const int load = m_loadCount;
    auto* editor = new ExternalEditor(window());
    connect(editor, &ExternalEditor::finished, this, [this, editor, load](ExternalEditor::Outcome outcome) {
        if (load != m_loadCount)
            return;
        if (outcome == ExternalEditor::Outcome::NotStarted) {
            m_document.prompt().message(editor->program().isEmpty()
                    ? tr("No text editor was found. Name one in the setting TEXT_EDITOR of section TOOLS.")
                    : tr("The text editor %1 could not be started.").arg(editor->program()));
        }
        refresh();
    });
    editor->start(m_inputFile->text());
}

void ChapterPage::importFromWeb()
{
    QString inputFile = m_inputFile->text();
    if (inputFile.trimmed().isEmpty()) {
        QString folder = m_document.conf().cnf_dir;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        makeSureDirectoryPathExists(folder);
        inputFile = makeTempFileName(folder);
        if (inputFile.isEmpty()) {
            m_document.prompt().message(tr("File Write Error:\nCould not access %1").arg(folder));
            return;
        }
    }
    QString url = m_url->text();
    if (url.isEmpty())
        url = defaultImportStartPage();
    // No nested event loop: what the dialog imports is saved and announced
    // while it is open, and the page goes on once it has closed.
    auto* importer = new WebImporter(m_document, url, inputFile, window());
    importer->setAttribute(Qt::WA_DeleteOnClose);
    ImportBookDialog::offerFromBrowser(m_document, *importer);
    // The dialog may have rewritten the current chapter: the page is loaded again from it.
    connect(importer, &QDialog::finished, this, [this] { m_document.saveAndNotify(); });
    importer->open();
}
