/*
 * Shows the current book on the library's Book page and runs the whole-book jobs. loadFromBook
 * fills the edits and registers the page with the document as the active book page. storeToBook
 * writes them back, and it is called on every focus loss, on Return and before an export is
 * chosen. Batch jobs go one chapter per step through the BatchRunner, and each step is done by the
 * page sheet. Exports first run a batch that brings the audio up to date; the follow-up waiting in
 * m_afterBatch then opens an ExportProgressDialog, but only if the batch was not cancelled and the
 * same book is still current.
 */
#include "gui/library/BookPage.h"

#include "base/Prompt.h"
#include "export/AudiobookExporter.h"
#include "export/ReadAlongExporter.h"
#include "gui/dialogs/ExportProgressDialog.h"
#include "gui/dialogs/ImportBookDialog.h"
#include "gui/library/ChapterPage.h"
#include "gui/library/PageControls.h"
#include "gui/library/PageSheet.h"
#include "library/Book.h"
#include "library/BookCover.h"
#include "library/Document.h"
#include "library/PronunciationFiles.h"
#include "library/SafeFileName.h"
#include "render/BatchRunner.h"
#include "render/RenderFingerprint.h"
#include "render/SubtitleSettings.h"
#include "webimport/WebImportSettings.h"
#include "webimport/WebImporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Holds the header text (only marked for translation here), the column width in pixels, and a
// pointer to the Chapter string shown in that column.
struct StatisticsColumn
{
    const char* header;
    int width;
    QString Chapter::*field;
};

// The statistics list shows these chapter texts exactly as stored.
const std::array<StatisticsColumn, 8> kStatisticsColumns {{
    {QT_TRANSLATE_NOOP("BookPage", "ChapterName"), 120, &Chapter::ch_title},
    {QT_TRANSLATE_NOOP("BookPage", "TextSize"), 80, &Chapter::ch_stat_sz_txt},
    {QT_TRANSLATE_NOOP("BookPage", "WaveSize"), 80, &Chapter::ch_stat_sz_wav},
    {QT_TRANSLATE_NOOP("BookPage", "MP3Size"), 80, &Chapter::ch_stat_sz_mp3},
    {QT_TRANSLATE_NOOP("BookPage", "Wav Created"), 120, &Chapter::ch_stat_time_wav},
    {QT_TRANSLATE_NOOP("BookPage", "Wav Time Taken"), 120, &Chapter::ch_stat_ttc_wav},
    {QT_TRANSLATE_NOOP("BookPage", "MP3 Created"), 120, &Chapter::ch_stat_time_mp3},
    {QT_TRANSLATE_NOOP("BookPage", "MP3 Time Taken"), 120, &Chapter::ch_stat_ttc_mp3},
}};

// Each logical row takes two grid rows. The caption spans both columns of row*2, and the edit sits
// in column 0 of row*2+1. For example, row 3 (the folder) puts its caption in grid row 6 and its
// edit in grid row 7.
QLineEdit* addLabelledEdit(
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

BookPage::BookPage(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_batch(new BatchRunner(this))
{
    // The runner's first argument is ignored; only whether the batch was cancelled decides what
    // follows.
    connect(m_batch, &BatchRunner::finished, this, [this](int, bool cancelled) { onBatchFinished(cancelled); });
    setObjectName(u"PageBook"_s);
    setAccessibleName(tr("Audio Book"));
    PageSheet::applyDialogColours(this);
    buildControls();
    // The page starts disabled until a book is loaded. Import Book is left out of
    // enableBookControls, so it works even with no book.
    enableBookControls(false);
}

void BookPage::buildControls()
{
    auto* properties = new QGroupBox(tr("Book Properties"));
    auto* grid = new QGridLayout(properties);
    m_bookName = addLabelledEdit(grid, 0, tr("Book &Name"), u"BookName"_s, tr("Book Name"));
    m_author = addLabelledEdit(grid, 1, tr("Book &Author"), u"BookAuthor"_s, tr("Book Author"));
    m_prefix = addLabelledEdit(grid, 2, tr("Chapter Name &Prefix"), u"ChapterNamePrefix"_s, tr("Chapter Name Prefix"));
    m_folder = addLabelledEdit(grid, 3, tr("F&older where text and Audio Files will be stored."), u"BookFolder"_s,
        tr("Folder where text and Audio Files will be stored."));
    m_browse = makePageButton(tr("&Browse..."), u"Browse"_s);
    // Grid row 7 is the folder edit's row (3 × 2 + 1), so Browse sits beside it.
    grid->addWidget(m_browse, 7, 1);
    grid->setColumnStretch(0, 1);

    auto* batch = new QGroupBox(tr("Batch Functions"));
    auto* batchLayout = new QVBoxLayout(batch);
    m_importBook = makePageButton(tr("I&mport Book\u2026"), u"ImportBook"_s);
    m_batchImport = makePageButton(tr("Batch &Import From Web"), u"BatchImportFromWeb"_s);
    m_batchCreate = makePageButton(tr("Batch &Create Audio"), u"BatchCreateAudio"_s);
    m_createChanged = makePageButton(tr("Create C&hanged Audio"), u"CreateChangedAudio"_s);
    m_exportAudiobook = makePageButton(tr("E&xport Audiobook…"), u"ExportAudiobook"_s);
    m_exportReadAlong = makePageButton(tr("Export Read-Along Boo&k…"), u"ExportReadAlong"_s);
    m_readAll = makePageButton(tr("&Read All Chapters"), u"ReadAllChapters"_s);
    m_deleteText = makePageButton(tr("Delete All &Text Files"), u"DeleteAllTextFiles"_s);
    m_deleteAudio = makePageButton(tr("Delete All Au&dio Files"), u"DeleteAllAudioFiles"_s);
    // A stretch before and after every button spreads the buttons evenly down the group.
    batchLayout->addStretch(1);
    for (QPushButton* button : {m_importBook, m_batchImport, m_batchCreate, m_createChanged, m_exportAudiobook,
             m_exportReadAlong, m_readAll, m_deleteText, m_deleteAudio}) {
        batchLayout->addWidget(button);
        batchLayout->addStretch(1);
    }

    auto* statisticsLabel = new QLabel(tr("Book &Statistics"));
    m_statistics = new QTreeWidget;
    m_statistics->setObjectName(u"BookStatistics"_s);
    m_statistics->setAccessibleName(tr("Book Statistics"));
    m_statistics->setRootIsDecorated(false);
    m_statistics->setUniformRowHeights(true);
    m_statistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statistics->setSelectionMode(QAbstractItemView::SingleSelection);
    m_statistics->setAllColumnsShowFocus(true);
    // The column count, headers and widths all come from kStatisticsColumns, so one entry there
    // makes one column here and in fillStatistics.
    m_statistics->setColumnCount(int(kStatisticsColumns.size()));
    QStringList headers;
    // QT_TRANSLATE_NOOP only marked the text; the translation happens here in the BookPage
    // context.
    for (const StatisticsColumn& column : kStatisticsColumns)
        headers.append(tr(column.header));
    m_statistics->setHeaderLabels(headers);
    for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
        m_statistics->setColumnWidth(column, kStatisticsColumns[std::size_t(column)].width);
    m_statistics->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The last column keeps its 120 pixels instead of filling the remaining width.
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

    for (QLineEdit* edit : {m_bookName, m_author, m_prefix, m_folder}) {
        // The event filter stores the book when any of these boxes loses the focus; Return
        // confirms.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, &BookPage::confirm);
    }
    connect(m_browse, &QPushButton::clicked, this, &BookPage::browse);
    connect(m_importBook, &QPushButton::clicked, this, &BookPage::importBook);
    connect(m_batchImport, &QPushButton::clicked, this, &BookPage::batchImportFromWeb);
    connect(m_batchCreate, &QPushButton::clicked, this, &BookPage::batchCreateAudio);
    connect(m_createChanged, &QPushButton::clicked, this, &BookPage::createChangedAudio);
    connect(m_exportAudiobook, &QPushButton::clicked, this, &BookPage::exportAudiobook);
    connect(m_exportReadAlong, &QPushButton::clicked, this, &BookPage::exportReadAlongBook);
    connect(m_readAll, &QPushButton::clicked, this, &BookPage::readAllChapters);
    connect(m_deleteText, &QPushButton::clicked, this, &BookPage::deleteAllTextFiles);
    connect(m_deleteAudio, &QPushButton::clicked, this, &BookPage::deleteAllAudioFiles);
}

BookPage::~BookPage()
{
    // The registration is cleared only if it still names this page, so another page that has taken
    // over keeps its own.
    if (m_document.activeBookPage() == this)
        m_document.setActiveBookPage(nullptr);
}

bool BookPage::eventFilter(QObject* watched, QEvent* event)
{
    // Every loss of the focus stores the book, changed or not (a menu popping
    // up over the box is no loss).
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        storeToBook();
    // Nothing is swallowed: the box still gets its focus-out after the book has been stored.
    return QWidget::eventFilter(watched, event);
}

void BookPage::loadFromBook(const Book& book)
{
    // The page shows the current book from now on: Save Data stores what is
    // typed here even when the focus never left the box (a toolbar button
    // takes no focus).
    m_document.setActiveBookPage(this);
    enableBookControls(true);
    m_author->setText(book.bk_author);
    m_bookName->setText(book.bk_title);
    m_folder->setText(book.bk_dir);
    m_prefix->setText(book.chNamePrefix);
    // The statistics come from the document's current book, not from the book passed in.
    fillStatistics();
    emit loaded();
}

void BookPage::storeToBook()
{
    // Storing also makes this page the active one, so Save Data picks up later typing.
    m_document.setActiveBookPage(this);
    Book* book = m_document.currentBook();
    if (!book)
        return;
    // The book's pronunciation rules are filed under its title.
    if (book->bk_title != m_bookName->text())
        PronunciationFiles::renameBook(m_document.dataFilePath(), book->bk_title, m_bookName->text());
    book->bk_title = m_bookName->text();
    book->bk_author = m_author->text();
    book->chNamePrefix = m_prefix->text();
    book->bk_dir = m_folder->text();
}

void BookPage::enableBookControls(bool enable)
{
    // Import Book is deliberately absent: it creates a new book and needs no current one.
    for (QWidget* control :
        std::initializer_list<QWidget*> {m_author, m_folder, m_bookName, m_prefix, m_batchImport, m_batchCreate,
            m_createChanged, m_exportAudiobook, m_exportReadAlong, m_deleteAudio, m_deleteText, m_browse, m_readAll})
        control->setEnabled(enable);
}

bool BookPage::areBookControlsEnabled() const
{
    // All of the book controls are switched together, so the name box stands for all of them.
    return m_bookName->isEnabled();
}

void BookPage::fillStatistics()
{
    // The list is cleared first, so with no current book it stays empty.
    m_statistics->clear();
    const Book* book = m_document.currentBook();
    if (!book)
        return;
    // The rows are collected and added in one call rather than one at a time.
    QList<QTreeWidgetItem*> rows;
    for (const Chapter& chapter : book->chapters) {
        auto* row = new QTreeWidgetItem;
        for (int column = 0; column < int(kStatisticsColumns.size()); ++column)
            row->setText(column, chapter.*(kStatisticsColumns[std::size_t(column)].field));
        rows.append(row);
    }
    m_statistics->addTopLevelItems(rows);
}

void BookPage::onSetActive()
{
    // Becoming active refills the list from the current book's chapters as they are now.
    fillStatistics();
}

void BookPage::confirm()
{
    // Return with an empty name does nothing, and nothing is stored.
    if (m_bookName->text().isEmpty())
        return;
    m_document.setActiveChapterPage(nullptr);
    // Stored before the book alone becomes current, as the page then shows the record.
    storeToBook();
    m_document.setCurrent(m_document.currentBookIndex(), -1);
    m_document.saveAndNotify();
}

void BookPage::browse()
{
    m_document.prompt().chooseFolder(tr("Choose folder"), m_folder->text(), m_folder,
        [edit = m_folder](const QString& folder) { edit->setText(folder); });
}

void BookPage::importBook()
{
    ImportBookDialog::chooseAndOpen(m_document, window());
}

void BookPage::batchImportFromWeb()
{
    // What the user imports goes into the library inside the dialog; no
    // nested event loop waits for it to close.
    auto* importer = new WebImporter(m_document, defaultImportStartPage(), QString(), window());
    importer->setAttribute(Qt::WA_DeleteOnClose);
    ImportBookDialog::offerFromBrowser(m_document, *importer);
    importer->open();
}

void BookPage::batchCreateAudio()
{
    runBatch(BatchJob::CreateAudio);
}

void BookPage::createChangedAudio()
{
    runBatch(BatchJob::CreateChangedAudio);
}

void BookPage::exportAudiobook()
{
    // There is no file when there is no book, a batch is running, the book has no chapters, or the
    // save prompt gives none.
    const std::optional<QString> chosen = askExportFile(tr("Export Audiobook"), tr("Audiobooks (*.m4b)"), u"m4b"_s);
    if (!chosen)
        return;

    // The audio first; the export follows once the batch has made it, and a
    // cancelled batch ends the export.
    const int bookIndex = m_document.currentBookIndex();
    runBatch(BatchJob::CreateChangedAudio, [this, bookIndex, file = *chosen] {
        if (m_document.currentBookIndex() == bookIndex)
            exportBookTo(file);
    });
}

void BookPage::exportBookTo(const QString& file)
{
    const Book* book = m_document.currentBook();
    if (book == nullptr)
        return;
    QStringList missing;
    for (const Chapter& chapter : book->chapters) {
        // A chapter counts as missing when it has no output path or its path is not an existing
        // regular file. One missing chapter stops the whole export.
        if (chapter.ch_output_file.isEmpty() || !QFileInfo(chapter.ch_output_file).isFile())
            missing << chapter.ch_title;
    }
    if (!missing.isEmpty()) {
        m_document.prompt().message(
            tr("These chapters have no audio, so no audiobook was made:\n%1").arg(missing.join(u'\n')),
            tr("Export Audiobook"), PromptIcon::Warning);
        return;
    }
    AudiobookParams params = AudiobookExporter::paramsFor(*book);
    params.coverImage = BookCover::find(m_document.bookFolder(), *book);
    params.outFile = file;
    runExport<AudiobookExporter>(std::move(params), tr("Export Audiobook"), u"AudiobookExport"_s,
        tr("The audiobook %1 has been created.").arg(QDir::toNativeSeparators(file)));
}

std::optional<QString> BookPage::askExportFile(const QString& title, const QString& filter, const QString& suffix)
{
    // This is refused while a batch runs, because the export itself begins with a batch.
    if (!m_document.currentBook() || m_batch->isRunning())
        return std::nullopt;
    // The book is stored first, so the suggested file name uses the title as typed.
    storeToBook();
    Prompt& prompt = m_document.prompt();
    if (m_document.currentBook()->chapters.empty()) {
        prompt.message(tr("The book has no chapters."));
        return std::nullopt;
    }
    FileDialogRequest request;
    request.title = title;
    // The suggestion is the book folder followed by the name that sanitiseFileName builds from the
    // title and ".m4b" or ".epub".
    request.initialPath
        = m_document.bookFolder() + sanitiseFileName(m_document.currentBook()->bk_title, u"."_s + suffix);
    request.filter = filter;
    request.defaultSuffix = suffix;
    return prompt.saveFile(request);
}

void BookPage::exportReadAlongBook()
{
    const std::optional<QString> chosen
        = askExportFile(tr("Export Read-Along Book"), tr("EPUB books (*.epub)"), u"epub"_s);
    if (!chosen)
        return;
    const int bookIndex = m_document.currentBookIndex();
    // This batch also catches chapters that ReadAlongExporter says need audio, not only the
    // out-of-date ones.
    runBatch(BatchJob::CreateReadAlongAudio, [this, bookIndex, file = *chosen] {
        if (m_document.currentBookIndex() == bookIndex)
            exportReadAlongTo(file);
    });
}

void BookPage::exportReadAlongTo(const QString& file)
{
    const Book* book = m_document.currentBook();
    if (book == nullptr)
        return;
    QString error;
    std::optional<ReadAlongParams> params = ReadAlongExporter::paramsFor(*book, &error);
    // paramsFor gives no parameters when the book cannot be exported, and it fills error with the
    // reason shown here.
    if (!params) {
        m_document.prompt().message(error, tr("Export Read-Along Book"), PromptIcon::Warning);
        return;
    }
    params->coverImage = BookCover::find(m_document.bookFolder(), *book);
    params->outFile = file;
    runExport<ReadAlongExporter>(std::move(*params), tr("Export Read-Along Book"), u"ReadAlongExport"_s,
        tr("The read-along book %1 has been created.").arg(QDir::toNativeSeparators(file)));
}

template <typename Exporter, typename Params>
void BookPage::runExport(Params params, const QString& caption, const QString& objectName, const QString& created)
{
    // The dialog belongs to the window and deletes itself when it closes.
    auto* dialog = new ExportProgressDialog(caption, params.outFile, window());
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A cancelled export needs no word: the user asked for it.
    dialog->start<Exporter>(
        std::move(params), [this, caption, created](const ExportProgressDialog::ResultOf<Exporter, Params>& result) {
            using Outcome = decltype(result.outcome);
            // Exported reports the file that was created. Cancelled says nothing. Any other
            // outcome shows the exporter's message as a warning.
            if (result.outcome == Outcome::Exported)
                m_document.prompt().message(created, caption);
            else if (result.outcome != Outcome::Cancelled)
                m_document.prompt().message(result.message, caption, PromptIcon::Warning);
        });
}

void BookPage::readAllChapters()
{
    runBatch(BatchJob::ReadAloud);
}

void BookPage::runBatch(BatchJob job, std::function<void()> whenDone)
{
    const Book* book = m_document.currentBook();
    // One job at a time: not while a batch or the Chapter page's own job runs.
    if (m_sheet == nullptr || book == nullptr || book->chapters.empty() || m_batch->isRunning()
        || (m_sheet->pageChapter() != nullptr && m_sheet->pageChapter()->isJobRunning()))
        return;
    // The filter stays empty for CreateAudio and ReadAloud.
    BatchRunner::Filter filter;
    if (job == BatchJob::CreateChangedAudio || job == BatchJob::CreateReadAlongAudio) {
        // A bad rule file counts as no rules here; the Chapter page names it when it speaks.
        const PronunciationRules rules
            = PronunciationFiles::rulesForBook(m_document.dataFilePath(), book->bk_title, nullptr)
                  .value_or(PronunciationRules());
        const bool readAlong = job == BatchJob::CreateReadAlongAudio;
        // The subtitle formats and rules are taken once, when the batch starts. Each index is
        // checked against the book current at that step: past the end gives false, and otherwise a
        // chapter runs when its fingerprint is out of date, or, for read-along, when it still
        // needs audio.
        filter = [this, subtitles = SubtitleSettings::formats(), rules, readAlong](int index) {
            const Book* shown = m_document.currentBook();
            if (shown == nullptr || index >= int(shown->chapters.size()))
                return false;
            const Chapter& chapter = shown->chapters[size_t(index)];
            return !RenderFingerprint::isUpToDate(chapter, rules, subtitles)
                || (readAlong && ReadAlongExporter::needsAudio(chapter, rules));
        };
    }
    // The count is taken once: a chapter added meanwhile waits for the next batch.
    const int count = int(book->chapters.size());
    const int bookIndex = m_document.currentBookIndex();
    // The follow-up is stored before start, because onBatchFinished takes it out when the runner
    // reports the end.
    m_afterBatch = std::move(whenDone);
    const bool started = m_batch->start(
        count, [this, job, bookIndex](int index) { return runBatchStep(job, bookIndex, index); }, filter);
    // When start reports false, no batch is running and the code below handles the end itself.
    if (started)
        return;
    if (job == BatchJob::CreateChangedAudio || job == BatchJob::CreateReadAlongAudio) {
        // The status bar of the window says it (a status tip travels up to it).
        QStatusTipEvent tip(tr("All chapters' audio is up to date."));
        QCoreApplication::sendEvent(this, &tip);
    }
    // Taking the follow-up out of m_afterBatch means it runs here at most once. An export
    // therefore goes ahead at once when all the audio is already up to date.
    if (const std::function<void()> after = std::exchange(m_afterBatch, {}))
        after();
}

bool BookPage::runBatchStep(BatchJob job, int bookIndex, int index)
{
    // The window stays usable between the steps: a batch whose book is no
    // longer the current one ends there.
    if (m_sheet == nullptr || m_document.currentBookIndex() != bookIndex) {
        m_batch->cancel();
        return false;
    }
    switch (job) {
    case BatchJob::CreateAudio:
    case BatchJob::CreateChangedAudio:
    case BatchJob::CreateReadAlongAudio:
        return m_sheet->createAudioForChapter(index);
    case BatchJob::ReadAloud:
        return m_sheet->readChapterAloud(index);
    }
    // Reached only for a value outside the four listed jobs.
    return false;
}

void BookPage::onBatchFinished(bool cancelled)
{
    // The follow-up is cleared in every case, so a cancelled batch drops it for good.
    const std::function<void()> after = std::exchange(m_afterBatch, {});
    if (after && !cancelled)
        after();
}

void BookPage::deleteAllAudioFiles()
{
    if (!m_document.currentBook())
        return;
    // Audio only: the flags are the reverse of those in deleteAllTextFiles. No confirmation is
    // asked, and the message follows the call.
    m_document.deleteBookFiles(m_document.currentBookIndex(), false, true);
    m_document.prompt().message(tr("All audio files releated to this book has been deleted."));
}

void BookPage::deleteAllTextFiles()
{
    if (!m_document.currentBook())
        return;
    m_document.deleteBookFiles(m_document.currentBookIndex(), true, false);
    m_document.prompt().message(tr("All text files releated to this book has been deleted."));
}
