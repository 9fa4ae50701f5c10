/*
 * Imports a book file or a web page into the library in three phases. In Reading, a BookReadJob
 * reads the source with the chosen split level and caption setting. In Preview, the sections are
 * listed with tick boxes, and the title and author can be edited. In Importing, BookIntoLibrary
 * writes the ticked sections on this thread. Changing the level or the captions starts a fresh
 * read, and results from a read that was given up are dropped. setPhase enables the controls and
 * calls updateSummary, which also decides whether Import can be pressed. The static helpers create
 * the dialog, set it to delete itself on close and show it with open().
 */
#include "gui/dialogs/ImportBookDialog.h"

#include "base/Prompt.h"
#include "bookimport/BookIntoLibrary.h"
#include "library/Document.h"
#include "webimport/WebImporter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Column indexes of the section tree.
enum SectionColumn { TitleColumn, WordsColumn, NoteColumn };

// The folder the last book was chosen from, for the next choice in this run.
QString& lastBookFolder()
{
    // A function-local static, so it starts at the home folder and keeps the last choice for the
    // life of the process.
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

ImportBookDialog::ImportBookDialog(Document& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(u"ImportBookDialog"_s);
    setWindowTitle(tr("Import Book"));
    setSizeGripEnabled(true);
    buildControls();
    // Shows the busy bar before anything is read.
    setPhase(Phase::Reading);
    resize(640, 560);
}

ImportBookDialog::~ImportBookDialog()
{
    // A book still being read finishes on its own; nobody hears of it.
    if (BookReadJob* job = m_job.data())
        job->cancel();
}

void ImportBookDialog::buildControls()
{
    m_sourceLabel = new QLabel(this);
    m_sourceLabel->setObjectName(u"bookSource"_s);
    m_sourceLabel->setTextFormat(Qt::PlainText);
    m_sourceLabel->setWordWrap(true);
    m_sourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_title = new QLineEdit(this);
    m_title->setObjectName(u"bookTitle"_s);
    m_title->setAccessibleName(tr("Book title"));
    m_author = new QLineEdit(this);
    m_author->setObjectName(u"bookAuthor"_s);
    m_author->setAccessibleName(tr("Book author"));
    // A book that names no author gets the default one.
    m_author->setPlaceholderText(m_document.conf().cnf_user);
    m_level = new QComboBox(this);
    m_level->setObjectName(u"splitLevel"_s);
    m_level->setAccessibleName(tr("Split the book at"));
    // Item 0 splits by part, and items 1 to kDeepestLevel split at that contents level, so the
    // combo's index is the split level read at startReading. For example, index 2 means level 2.
    m_level->addItem(tr("Each part of the book"));
    for (int level = 1; level <= kDeepestLevel; ++level)
        m_level->addItem(tr("Contents entries down to level %1").arg(level));

    m_captions = new QCheckBox(tr("Read picture &captions"), this);
    m_captions->setObjectName(u"readCaptions"_s);
    m_captions->setToolTip(tr("Captions and credit lines of the book's pictures are left out unless ticked."));

    auto* form = new QFormLayout;
    form->addRow(tr("&Title:"), m_title);
    form->addRow(tr("&Author:"), m_author);
    form->addRow(tr("&Split at:"), m_level);
    // The empty label keeps the check box lined up under the fields.
    form->addRow(QString(), m_captions);

    m_sections = new QTreeWidget(this);
    m_sections->setObjectName(u"sectionList"_s);
    m_sections->setAccessibleName(tr("Sections"));
    m_sections->setAccessibleDescription(tr("Ticked sections become the chapters of the new book"));
    m_sections->setColumnCount(3);
    m_sections->setHeaderLabels({tr("Section"), tr("Words"), tr("Left out because")});
    m_sections->setRootIsDecorated(false);
    m_sections->setUniformRowHeights(true);
    m_sections->setAllColumnsShowFocus(true);
    m_sections->header()->setStretchLastSection(false);
    // Only the title column takes spare width; the word count and note columns fit their contents.
    m_sections->header()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    m_sections->header()->setSectionResizeMode(WordsColumn, QHeaderView::ResizeToContents);
    m_sections->header()->setSectionResizeMode(NoteColumn, QHeaderView::ResizeToContents);
    auto* sectionsLabel = new QLabel(tr("S&ections (the ticked ones become chapters):"), this);
    sectionsLabel->setBuddy(m_sections);

    m_summary = new QLabel(this);
    m_summary->setObjectName(u"importSummary"_s);
    m_summary->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"importProgress"_s);
    m_progress->setAccessibleName(tr("Progress"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Import has AcceptRole, but its click goes to importBook and the box's accepted signal is not
    // connected. The dialog therefore closes only when the import succeeds.
    m_import = m_buttons->addButton(tr("&Import"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(u"importButton"_s);
    m_import->setAccessibleName(tr("Import"));
    m_import->setDefault(true);
    QPushButton* cancel = m_buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAccessibleName(tr("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sourceLabel);
    layout->addLayout(form);
    layout->addWidget(sectionsLabel);
    layout->addWidget(m_sections, 1);
    layout->addWidget(m_summary);
    layout->addWidget(m_progress);
    layout->addWidget(m_buttons);

    // activated fires only for the user's choice, so setting the index in code does not start
    // another read.
    connect(m_level, &QComboBox::activated, this, &ImportBookDialog::onLevelChosen);
    connect(m_captions, &QCheckBox::toggled, this, &ImportBookDialog::onCaptionsToggled);
    connect(m_sections, &QTreeWidget::itemChanged, this, &ImportBookDialog::onSectionChanged);
    connect(m_import, &QPushButton::clicked, this, &ImportBookDialog::importBook);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ImportBookDialog::reject);
}

void ImportBookDialog::chooseAndOpen(Document& document, QWidget* parent)
{
    // The prompt is deferred to the event loop, so the caller returns first. The timer's context
    // drops the call if the parent is destroyed before it runs.
    QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    QTimer::singleShot(0, context, [&document, parent] {
        FileDialogRequest request;
        request.title = tr("Import Book");
        request.initialPath = lastBookFolder();
        request.filter
            = tr("EPUB, HTML and PDF books (*.epub *.html *.htm *.xhtml *.pdf)") + u";;"_s + tr("All files (*)");
        const std::optional<QString> path = document.prompt().openFile(request);
        // A cancelled or empty choice opens nothing and leaves the remembered folder as it was.
        if (!path || path->isEmpty())
            return;
        lastBookFolder() = QFileInfo(*path).absolutePath();
        auto* dialog = new ImportBookDialog(document, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->readFile(*path);
        dialog->open();
    });
}

void ImportBookDialog::offerFromBrowser(Document& document, WebImporter& importer)
{
    // Each page the importer hands over opens a new dialog; `document` is captured by reference
    // and must outlive the importer's callback.
    importer.setBookImport([&document](WebImporter& from, const QByteArray& html, const QString& address,
                               const QString& title) { openForPage(document, from, html, address, title); });
}

void ImportBookDialog::openForPage(
    Document& document, WebImporter& importer, const QByteArray& html, const QString& address, const QString& title)
{
    // With the importer as parent, the dialog is destroyed with the browser.
    auto* dialog = new ImportBookDialog(document, &importer);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The browser closes after the book is in, once this dialog's own command has ended.
    connect(dialog, &QDialog::accepted, &importer, &QDialog::accept, Qt::QueuedConnection);
    dialog->readPage(html, address, title);
    dialog->open();
}

void ImportBookDialog::readFile(const QString& path)
{
    // The request is reset so that a previous source's fields do not carry over, such as a file
    // path when a page is read.
    m_request = {};
    m_request.filePath = path;
    m_source = path;
    m_sourceLabel->setText(tr("Book file: %1").arg(QDir::toNativeSeparators(path)));
    startReading();
}

void ImportBookDialog::readPage(const QByteArray& html, const QString& address, const QString& title)
{
    m_request = {};
    m_request.pageBytes = html;
    m_request.pageTitle = title;
    m_source = address;
    m_sourceLabel->setText(tr("Web page: %1").arg(address));
    startReading();
}

void ImportBookDialog::startReading()
{
    // The earlier read is cancelled; its result would be dropped anyway, because it is no longer
    // m_job.
    if (BookReadJob* job = m_job.data()) {
        job->cancel();
        m_job.clear();
    }
    // The options are taken from the controls at each read, so a re-read uses the current choices.
    m_request.options.splitLevel = m_level->currentIndex();
    m_request.options.captions = m_captions->isChecked();
    setPhase(Phase::Reading);
    BookReadJob* job = BookReadJob::create(m_request);
    m_job = job;
    // The connection's context is this dialog, so it ends if the dialog goes first.
    connect(job, &BookReadJob::finished, this, [this, job](const BookImportResult& result) {
        // A result read for a level since given up is of no use.
        if (job != m_job.data())
            return;
        m_job.clear();
        onRead(result);
    });
    job->start();
}

void ImportBookDialog::onRead(const BookImportResult& result)
{
    if (!result.ok()) {
        if (!m_hasBook) {
            // Nothing was read, so there is nothing to show: the dialog goes
            // (deleted later, not while the message is up) and the message stays.
            Prompt& prompt = m_document.prompt();
            QDialog::reject();
            prompt.message(result.error, tr("Import Book"), PromptIcon::Warning);
            return;
        }
        m_document.prompt().message(result.error, tr("Import Book"), PromptIcon::Warning);
        // After a failed re-read, the book on show stays, and the controls go back to the level
        // and caption setting it was read with. The signals are blocked so that this does not
        // start another read.
        const QSignalBlocker blocker(m_level);
        m_level->setCurrentIndex(m_readLevel);
        const QSignalBlocker captionsBlocker(m_captions);
        m_captions->setChecked(m_readCaptions);
        setPhase(Phase::Preview);
        return;
    }
    // What the user typed stays when the book is read again at another level.
    if (!m_hasBook || !m_title->isModified())
        m_title->setText(result.book.title);
    if (!m_hasBook || !m_author->isModified())
        m_author->setText(result.book.author);
    const bool first = !m_hasBook;
    m_book = result.book;
    m_hasBook = true;
    // onLevelChosen and onCaptionsToggled compare against these values.
    m_readLevel = m_request.options.splitLevel;
    m_readCaptions = m_request.options.captions;
    showBook();
    setPhase(Phase::Preview);
    // While the book was read only Cancel could take the focus, and Enter
    // would have pressed it; from now on Enter imports.
    if (first)
        m_sections->setFocus(Qt::OtherFocusReason);
}

void ImportBookDialog::showBook()
{
    // The same levels mean headings in a book on one page.
    const bool page = m_book.format == u"HTML"_s;
    // Only items 1 to kDeepestLevel are relabelled, for contents levels or heading levels; item 0
    // stays the same for both formats.
    for (int level = 1; level <= kDeepestLevel; ++level) {
        if (!page)
            m_level->setItemText(level, tr("Contents entries down to level %1").arg(level));
        else
            m_level->setItemText(level, level == 1 ? tr("Headings h1") : tr("Headings h1 to h%1").arg(level));
    }

    // Blocked so that setting each check state does not fire itemChanged and recount the summary
    // once per row; setPhase recounts once afterwards.
    const QSignalBlocker blocker(m_sections);
    m_sections->clear();
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    for (const BookSection& section : m_book.sections) {
        auto* item = new QTreeWidgetItem;
        // Without ItemIsEditable, a row can be ticked but not renamed.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(TitleColumn, section.title.isEmpty() ? tr("(untitled)") : section.title);
        item->setText(WordsColumn, locale.toString(section.wordCount));
        item->setTextAlignment(WordsColumn, Qt::AlignRight | Qt::AlignVCenter);
        switch (section.matter) {
        case SectionMatter::Body:
            break;
        case SectionMatter::FrontOrBack:
            item->setText(NoteColumn, tr("front or back matter"));
            break;
        case SectionMatter::NonLinear:
            item->setText(NoteColumn, tr("outside the reading order"));
            break;
        case SectionMatter::LibraryHeader:
        case SectionMatter::Licence:
            item->setText(NoteColumn, tr("the e-text library's own text"));
            break;
        }
        // Each section starts ticked or not according to keptByDefault.
        item->setCheckState(TitleColumn, section.keptByDefault() ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    m_sections->addTopLevelItems(items);
    if (!items.isEmpty())
        m_sections->setCurrentItem(items.first());
}

std::vector<bool> ImportBookDialog::selection() const
{
    std::vector<bool> ticked;
    // One flag per row in tree order. This matches m_book.sections by index, because showBook
    // makes one row per section.
    for (int row = 0; row < m_sections->topLevelItemCount(); ++row)
        ticked.push_back(m_sections->topLevelItem(row)->checkState(TitleColumn) == Qt::Checked);
    return ticked;
}

void ImportBookDialog::onLevelChosen(int index)
{
    // A read still running may be for another value, so a re-read starts whenever one is running.
    // For example, with level 1 on show and level 3 being read, choosing 1 again starts a read at
    // 1 instead of letting the level 3 result replace the book.
    if (index != m_readLevel || isReading())
        startReading();
}

void ImportBookDialog::onCaptionsToggled(bool on)
{
    if (on != m_readCaptions || isReading())
        startReading();
}

void ImportBookDialog::onSectionChanged(QTreeWidgetItem* item, int column)
{
    Q_UNUSED(item)
    if (column == TitleColumn)
        updateSummary();
}

void ImportBookDialog::updateSummary()
{
    const std::vector<bool> ticked = selection();
    int chapters = 0;
    qint64 words = 0;
    // Counting stops at the shorter of the two lists. For example, ticks [true, false, true] over
    // sections of 1200, 300 and 800 words give 2 chapters and 2000 words; qint64 holds large sums.
    for (std::size_t i = 0; i < ticked.size() && i < m_book.sections.size(); ++i) {
        if (ticked[i]) {
            ++chapters;
            words += m_book.sections[i].wordCount;
        }
    }
    const QLocale locale;
    switch (m_phase) {
    case Phase::Reading:
        m_summary->setText(tr("Reading the book…"));
        break;
    case Phase::Importing:
        // %n picks the singular or plural form from `chapters`.
        m_summary->setText(tr("Importing %n chapter(s)…", nullptr, chapters));
        break;
    case Phase::Preview:
        m_summary->setText(chapters == 0 ? tr("Tick at least one section to import.")
                                         : tr("%1 of %2 sections ticked, %3 words.")
                                               .arg(chapters)
                                               .arg(ticked.size())
                                               .arg(locale.toString(words)));
        break;
    }
    // Import can be pressed only in Preview and with at least one section ticked.
    m_import->setEnabled(m_phase == Phase::Preview && chapters > 0);
}

void ImportBookDialog::setPhase(Phase phase)
{
    m_phase = phase;
    const bool preview = phase == Phase::Preview;
    for (QWidget* control : std::initializer_list<QWidget*> {m_title, m_author, m_sections})
        control->setEnabled(preview && m_hasBook);
    // Another level can be chosen while one is being read, once a book is on show.
    m_level->setEnabled(phase != Phase::Importing && m_hasBook);
    m_captions->setEnabled(phase != Phase::Importing && m_hasBook);
    // Cancel is disabled while importing, in line with reject ignoring that phase.
    m_buttons->button(QDialogButtonBox::Cancel)->setEnabled(phase != Phase::Importing);
    switch (phase) {
    case Phase::Reading:
        m_progress->setRange(0, 0); // busy: how far the reading is cannot be told
        m_progress->setVisible(true);
        break;
    case Phase::Preview:
        m_progress->setVisible(false);
        break;
    case Phase::Importing: {
        const std::vector<bool> ticked = selection();
        // The maximum is at least 1 so that the bar does not show the busy state; the progress
        // callback then sets the maximum to the real total.
        m_progress->setRange(0, std::max(1, int(std::count(ticked.begin(), ticked.end(), true))));
        m_progress->setValue(0);
        m_progress->setVisible(true);
        break;
    }
    }
    updateSummary();
}

void ImportBookDialog::importBook()
{
    // Guards against a click or Enter that arrives outside Preview or with no book.
    if (m_phase != Phase::Preview || !m_hasBook)
        return;
    const std::vector<bool> ticked = selection();
    if (std::find(ticked.begin(), ticked.end(), true) == ticked.end())
        return;
    // The edits go into a copy, so m_book keeps the book as read if the import fails.
    ImportedBook book = m_book;
    book.title = m_title->text();
    book.author = m_author->text();
    setPhase(Phase::Importing);
    // The text files are written here, on this thread: the document owns the
    // library. The bar moves after each file.
    const int index = BookIntoLibrary::add(m_document, book, ticked, m_source, [this](int written, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(written);
    });
    if (index < 0) {
        // The document has told the user why; nothing was added.
        setPhase(Phase::Preview);
        return;
    }
    // For a web page, accepting also closes the browser, through openForPage's queued connection.
    accept();
}

void ImportBookDialog::reject()
{
    // The text files are being written: the import runs to its end or undoes itself.
    if (m_phase == Phase::Importing)
        return;
    // Cancels a read still running so that its result is not awaited.
    if (BookReadJob* job = m_job.data()) {
        job->cancel();
        m_job.clear();
    }
    QDialog::reject();
}
