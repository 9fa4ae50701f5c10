/*
 * Edits the document's current book and runs whole-book jobs from one page. LoadFromBook fills
 * four edits and a per-chapter statistics list. StoreToBook writes the edits back on focus loss,
 * and Return also saves and notifies through the document. Batch buttons go through RunBatch: the
 * CBatchRunner steps over the chapters and calls the sheet for each, stopping if the sheet
 * disappears or another book becomes current. Exporting an audiobook first creates changed audio,
 * then checks every chapter's file and hands the files to the export dialog.
 */
#include "ui/CPageBook.h"

#include "app/IPrompt.h"
#include "library/BookCover.h"
#include "library/CBook.h"
#include "library/CVelmoro_KELDoc.h"
#include "library/PronunciationFiles.h"
#include "library/SafeFileName.h"
#include "speech/AudiobookExporter.h"
#include "speech/CBatchRunner.h"
#include "speech/RenderFingerprint.h"
#include "speech/SubtitleSettings.h"
#include "ui/AudiobookExportDlg.h"
#include "ui/CRightSheet.h"
#include "ui/ImportBookDialog.h"
#include "ui/PageControls.h"
#include "webimport/CWebImporter.h"
#include "webimport/WebImportSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One statistics column: its header, its width in pixels and the CChapter text member it shows,
// read through a pointer to member.
struct StatisticsColumn
{
    const char* header;
    int width;
    QString CChapter::*field;
};

// The statistics list shows these chapter texts exactly as stored.
const std::array<StatisticsColumn, 8> kStatisticsColumns {{
    {"ChapterName", 120, &CChapter::ch_title},
    {"TextSize", 80, &CChapter::ch_stat_sz_txt},
    {"WaveSize", 80, &CChapter::ch_stat_sz_wav},
    {"MP3Size", 80, &CChapter::ch_stat_sz_mp3},
    {"Wav Created", 120, &CChapter::ch_stat_time_wav},
    {"Wav Time Taken", 120, &CChapter::ch_stat_ttc_wav},
    {"MP3 Created", 120, &CChapter::ch_stat_time_mp3},
    {"MP3 Time Taken", 120, &CChapter::ch_stat_ttc_mp3},
}};

// Each labelled edit takes two grid rows: the caption spans both columns on row*2, and the edit
// sits in column 0 on row*2+1. Example: row 3 puts the folder caption on grid row 6 and its edit
// on row 7, where Browse goes in column 1.
QLineEdit* AddLabelledEdit(
    QGridLayout* grid, int row, const QString& label, const QString& objectName, const QString& accessibleName)
{
    auto* caption = new QLabel(label);
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    caption->setBuddy(edit);
    grid->addWidget(caption, row * 2, 0, 1, 2);
    grid->addWidget(edit, row * 2 + 1, 0);
    return edit;
}

} // namespace

CPageBook::CPageBook(CVelmoro_KELDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_batch(new CBatchRunner(this))
{
    setObjectName(u"PageBook"_s);
    setAccessibleName(u"Audio Book"_s);
    CRightSheet::ApplyDialogColours(this);
    BuildControls();
    // The book controls stay disabled until LoadFromBook shows a book.
    EnableBookControls(false);
}

void CPageBook::BuildControls()
{
    auto* properties = new QGroupBox(u"Book Properties"_s);
    auto* grid = new QGridLayout(properties);
    m_bookName = AddLabelledEdit(grid, 0, u"Book &Name"_s, u"BookName"_s, u"Book Name"_s);
    m_author = AddLabelledEdit(grid, 1, u"Book &Author"_s, u"BookAuthor"_s, u"Book Author"_s);
    m_prefix = AddLabelledEdit(grid, 2, u"Chapter Name &Prefix"_s, u"ChapterNamePrefix"_s, u"Chapter Name Prefix"_s);
    m_folder = AddLabelledEdit(grid, 3, u"F&older where text and Audio Files will be stored."_s, u"BookFolder"_s,
        u"Folder where text and Audio Files will be stored."_s);
    m_browse = MakePageButton(u"&Browse..."_s, u"Browse"_s);
    grid->addWidget(m_browse, 7, 1);
    grid->setColumnStretch(0, 1);

    auto* batch = new QGroupBox(u"Batch Functions"_s);
    auto* batchLayout = new QVBoxLayout(batch);
    m_importBook = MakePageButton(tr("I&mport Book\u2026"), u"ImportBook"_s);
    m_batchImport = MakePageButton(u"Batch &Import From Web"_s, u"BatchImportFromWeb"_s);
    m_batchCreate = MakePageButton(u"Batch &Create Audio"_s, u"BatchCreateAudio"_s);
    m_createChanged = MakePageButton(tr("Create C&hanged Audio"), u"CreateChangedAudio"_s);
    m_exportAudiobook = MakePageButton(tr("E&xport Audiobook…"), u"ExportAudiobook"_s);
    m_readAll = MakePageButton(u"&Read All Chapters"_s, u"ReadAllChapters"_s);
    m_deleteText = MakePageButton(u"Delete All &Text Files"_s, u"DeleteAllTextFiles"_s);
    m_deleteAudio = MakePageButton(u"Delete All Au&dio Files"_s, u"DeleteAllAudioFiles"_s);
    // Stretches before and after every button spread the buttons evenly over the group's height.
    batchLayout->addStretch(1);
    for (QPushButton* button : {m_importBook, m_batchImport, m_batchCreate, m_createChanged, m_exportAudiobook,
             m_readAll, m_deleteText, m_deleteAudio}) {
        batchLayout->addWidget(button);
        batchLayout->addStretch(1);
    }

    auto* statisticsLabel = new QLabel(u"Book &Statistics"_s);
    m_statistics = new QTreeWidget;
    m_statistics->setObjectName(u"BookStatistics"_s);
    m_statistics->setAccessibleName(u"Book Statistics"_s);
    m_statistics->setRootIsDecorated(false);
    m_statistics->setUniformRowHeights(true);
    m_statistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statistics->setSelectionMode(QAbstractItemView::SingleSelection);
    m_statistics->setAllColumnsShowFocus(true);
    m_statistics->setColumnCount(int(kStatisticsColumns.size()));
    QStringList headers;
    for (const StatisticsColumn& column : kStatisticsColumns)
        headers.append(QString::fromLatin1(column.header));
    m_statistics->setHeaderLabels(headers);
    for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
        m_statistics->setColumnWidth(column, kStatisticsColumns[std::size_t(column)].width);
    m_statistics->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_statistics->header()->setStretchLastSection(false);
    statisticsLabel->setBuddy(m_statistics);

    auto* top = new QHBoxLayout;
    top->addWidget(properties, 3);
    top->addWidget(batch, 1);
    top->addStretch(0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(statisticsLabel);
    layout->addWidget(m_statistics, 1);

    // Each edit reports its focus changes to eventFilter, and Return stores and saves through
    // Confirm.
    for (QLineEdit* edit : {m_bookName, m_author, m_prefix, m_folder}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, &CPageBook::Confirm);
    }
    connect(m_browse, &QPushButton::clicked, this, &CPageBook::Browse);
    connect(m_importBook, &QPushButton::clicked, this, &CPageBook::ImportBook);
    connect(m_batchImport, &QPushButton::clicked, this, &CPageBook::BatchImportFromWeb);
    connect(m_batchCreate, &QPushButton::clicked, this, &CPageBook::BatchCreateAudio);
    connect(m_createChanged, &QPushButton::clicked, this, &CPageBook::CreateChangedAudio);
    connect(m_exportAudiobook, &QPushButton::clicked, this, &CPageBook::ExportAudiobook);
    connect(m_readAll, &QPushButton::clicked, this, &CPageBook::ReadAllChapters);
    connect(m_deleteText, &QPushButton::clicked, this, &CPageBook::DeleteAllTextFiles);
    connect(m_deleteAudio, &QPushButton::clicked, this, &CPageBook::DeleteAllAudioFiles);
}

CPageBook::~CPageBook()
{
    // The document's active book page is cleared only if it still points at this page.
    if (m_document.ActiveBookPage() == this)
        m_document.SetActiveBookPage(nullptr);
}

bool CPageBook::eventFilter(QObject* watched, QEvent* event)
{
    // Every loss of the focus stores the book, changed or not (a menu popping
    // up over the box is no loss).
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        StoreToBook();
    // The event is still passed on, so the edit handles its own focus loss as usual.
    return QWidget::eventFilter(watched, event);
}

// The statistics list is filled from the document's current book, not from the book argument.
void CPageBook::LoadFromBook(const CBook& book)
{
    EnableBookControls(true);
    m_author->setText(book.bk_author);
    m_bookName->setText(book.bk_title);
    m_folder->setText(book.bk_dir);
    m_prefix->setText(book.chNamePrefix);
    FillStatistics();
}

void CPageBook::StoreToBook()
{
    // The page registers itself as active even when there is no current book to write to.
    m_document.SetActiveBookPage(this);
    CBook* book = m_document.CurrentBook();
    if (!book)
        return;
    // The book's pronunciation rules are filed under its title.
    if (book->bk_title != m_bookName->text())
        PronunciationFiles::renameBook(m_document.DataFilePath(), book->bk_title, m_bookName->text());
    // The rename above needs the old title, so it must run before the title is overwritten.
    book->bk_title = m_bookName->text();
    book->bk_author = m_author->text();
    book->chNamePrefix = m_prefix->text();
    book->bk_dir = m_folder->text();
}

void CPageBook::EnableBookControls(bool enable)
{
    // Import Book is not in this list, so it stays usable without a book.
    for (QWidget* control : std::initializer_list<QWidget*> {m_author, m_folder, m_bookName, m_prefix, m_batchImport,
             m_batchCreate, m_createChanged, m_exportAudiobook, m_deleteAudio, m_deleteText, m_browse, m_readAll})
        control->setEnabled(enable);
}

bool CPageBook::AreBookControlsEnabled() const
{
    // The name edit stands for the whole group, since EnableBookControls always switches the group
    // together.
    return m_bookName->isEnabled();
}

void CPageBook::FillStatistics()
{
    // Rows follow the chapter order. With no current book the list is simply left empty.
    m_statistics->clear();
    const CBook* book = m_document.CurrentBook();
    if (!book)
        return;
    QList<QTreeWidgetItem*> rows;
    for (const CChapter& chapter : book->chapters) {
        auto* row = new QTreeWidgetItem;
        for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
            row->setText(column, chapter.*(kStatisticsColumns[std::size_t(column)].field));
        rows.append(row);
    }
    m_statistics->addTopLevelItems(rows);
}

void CPageBook::OnSetActive()
{
    FillStatistics();
}

void CPageBook::Confirm()
{
    // An empty book name neither stores nor saves anything.
    if (m_bookName->text().isEmpty())
        return;
    // Confirming leaves chapter selection: the chapter page is detached and the chapter index
    // reset to -1 before the book is written and saved.
    m_document.SetActiveChapterPage(nullptr);
    m_document.SetCurrentChapterIndex(-1);
    StoreToBook();
    m_document.SaveAndNotify();
}

void CPageBook::Browse()
{
    // The process's current folder is restored whatever the chooser changed. A cancelled choice
    // leaves the folder field as it was.
    const QString currentFolder = QDir::currentPath();
    const std::optional<QString> chosen = m_document.Prompt().ChooseFolder(u"Choose folder"_s, m_folder->text());
    if (chosen)
        m_folder->setText(*chosen);
    QDir::setCurrent(currentFolder);
}

void CPageBook::ImportBook()
{
    ImportBookDialog::chooseAndOpen(m_document, window());
}

void CPageBook::BatchImportFromWeb()
{
    // What the user imports goes into the library inside the dialog; no
    // nested event loop waits for it to close.
    auto* importer = new CWebImporter(m_document, DefaultImportStartPage(), QString(), window());
    // The importer is parented to the window and deleted when it closes; open() shows it and
    // returns at once.
    importer->setAttribute(Qt::WA_DeleteOnClose);
    ImportBookDialog::offerFromBrowser(m_document, *importer);
    importer->open();
}

void CPageBook::BatchCreateAudio()
{
    RunBatch(BatchJob::CreateAudio);
}

void CPageBook::CreateChangedAudio()
{
    RunBatch(BatchJob::CreateChangedAudio);
}

void CPageBook::ExportAudiobook()
{
    // Nothing happens without a current book or while a batch is running.
    if (!m_document.CurrentBook() || m_batch->IsRunning())
        return;
    // Stored first so the suggested file name uses the edited title.
    StoreToBook();
    IPrompt& prompt = m_document.Prompt();
    if (m_document.CurrentBook()->chapters.empty()) {
        prompt.Message(tr("The book has no chapters."));
        return;
    }
    FileDialogRequest request;
    request.title = tr("Export Audiobook");
    // The suggested file is the book folder plus the book title made safe for a file name, with
    // .m4b appended.
    request.initialPath = m_document.BookFolder() + SanitiseFileName(m_document.CurrentBook()->bk_title, u".m4b"_s);
    request.filter = tr("Audiobooks (*.m4b)");
    request.defaultSuffix = u"m4b"_s;
    const std::optional<QString> chosen = prompt.SaveFile(request);
    if (!chosen)
        return;

    // The audio first; a cancelled creation ends the export.
    const int bookIndex = m_document.CurrentBookIndex();
    m_batch->SetBatchCancelled(false);
    RunBatch(BatchJob::CreateChangedAudio);
    const CBook* book = m_document.CurrentBook();
    if (m_batch->BatchCancelled() || book == nullptr || m_document.CurrentBookIndex() != bookIndex)
        return;
    QStringList missing;
    AudiobookParams params;
    params.title = book->bk_title;
    params.author = book->bk_author;
    for (const CChapter& chapter : book->chapters) {
        // A chapter counts as missing when it has no output path or the path is not an existing
        // file. Every missing title is listed before the export gives up.
        if (chapter.ch_output_file.isEmpty() || !QFileInfo(chapter.ch_output_file).isFile())
            missing << chapter.ch_title;
        // Chapters are passed in book order; the list is used only when no chapter is missing.
        params.chapters.push_back({chapter.ch_title, chapter.ch_output_file});
    }
    if (!missing.isEmpty()) {
        prompt.Message(tr("These chapters have no audio, so no audiobook was made:\n%1").arg(missing.join(u'\n')),
            tr("Export Audiobook"), PromptIcon::Warning);
        return;
    }
    params.coverImage = BookCover::find(m_document.BookFolder(), *book);
    params.outFile = *chosen;
    params.ffmpeg = AudiobookExporter::ffmpegProgram();
    params.ffprobe = AudiobookExporter::ffprobeProgram();
    AudiobookExportDlg dialog(params, window());
    // The dialog performs the export and returns its outcome. A cancel shows no message.
    const AudiobookResult result = dialog.run();
    switch (result.outcome) {
    case AudiobookResult::Outcome::Exported:
        prompt.Message(
            tr("The audiobook %1 has been created.").arg(QDir::toNativeSeparators(*chosen)), tr("Export Audiobook"));
        break;
    case AudiobookResult::Outcome::ToolMissing:
    case AudiobookResult::Outcome::Failed:
        prompt.Message(result.message, tr("Export Audiobook"), PromptIcon::Warning);
        break;
    case AudiobookResult::Outcome::Cancelled:
        break;
    }
}

void CPageBook::ReadAllChapters()
{
    RunBatch(BatchJob::ReadAloud);
}

void CPageBook::RunBatch(BatchJob job)
{
    // Without a sheet there is nothing to carry out the per-chapter work, so the batch does not
    // start.
    CRightSheet* const current = m_sheet;
    if (current == nullptr)
        return;
    current->SetBatchCancelled(false);
    // The guarded pointer turns null if the sheet is destroyed while the batch runs, which each
    // step checks.
    const QPointer<CRightSheet> sheet = current;
    const int book = m_document.CurrentBookIndex();
    CBatchRunner::Filter filter;
    // Only the changed-audio job filters chapters; the other jobs pass an empty filter.
    if (job == BatchJob::CreateChangedAudio) {
        // A bad rule file counts as no rules here; the Chapter page names it when it speaks.
        const CBook* currentBook = m_document.CurrentBook();
        // The rules fingerprint and the subtitle formats are taken once at the start and compared
        // against every chapter.
        const QByteArray rules = PronunciationFiles::rulesForBook(
            m_document.DataFilePath(), currentBook ? currentBook->bk_title : QString(), nullptr)
                                     .value_or(PronunciationRules())
                                     .fingerprint();
        // A chapter is chosen when the current book still has that index and its rendered output
        // is not up to date with these rules and formats.
        filter = [this, subtitles = SubtitleSettings::formats(), rules](int index) {
            const CBook* shown = m_document.CurrentBook();
            return shown != nullptr && index < int(shown->chapters.size())
                && !RenderFingerprint::isUpToDate(shown->chapters[size_t(index)], rules, subtitles);
        };
    }
    m_batch->Run(
        m_document.Library(),
        [this, sheet, job, book](int index) {
            CRightSheet* target = sheet.data();
            // The window stays usable between the steps: a batch whose book is no
            // longer the current one ends there.
            if (target == nullptr || m_document.CurrentBookIndex() != book) {
                m_batch->SetBatchCancelled(true);
                return;
            }
            switch (job) {
            case BatchJob::CreateAudio:
            case BatchJob::CreateChangedAudio:
                target->CreateAudioForChapter(index);
                break;
            case BatchJob::ReadAloud:
                target->ReadChapterAloud(index);
                break;
            }
            // The sheet goes only with the window, which the running job keeps.
            const CRightSheet* after = sheet.data();
            // A cancel made on the sheet during the step is copied into the runner, so the batch
            // ends after this chapter.
            if (after == nullptr || after->IsBatchCancelled())
                m_batch->SetBatchCancelled(true);
        },
        filter);
}

void CPageBook::DeleteAllAudioFiles()
{
    if (!m_document.CurrentBook())
        return;
    // The two flags select the kind of file: (false, true) here deletes audio, and (true, false)
    // below deletes text.
    m_document.DeleteBookFiles(m_document.CurrentBookIndex(), false, true);
    m_document.Prompt().Message(u"All audio files releated to this book has been deleted."_s);
}

void CPageBook::DeleteAllTextFiles()
{
    if (!m_document.CurrentBook())
        return;
    m_document.DeleteBookFiles(m_document.CurrentBookIndex(), true, false);
    m_document.Prompt().Message(u"All text files releated to this book has been deleted."_s);
}
