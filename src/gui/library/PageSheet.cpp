#include "gui/library/PageSheet.h"

#include "gui/library/BookPage.h"
#include "gui/library/ChapterPage.h"
#include "library/Document.h"
#include "render/BatchRunner.h"

#include <QHBoxLayout>
#include <QSizeGrip>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDialogBackground(152, 152, 104);

} // namespace

void PageSheet::applyDialogColours(QWidget* widget)
{
    QPalette colours = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Window, kDialogBackground);
        colours.setColor(group, QPalette::WindowText, Qt::black);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, kDialogBackground);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

PageSheet::PageSheet(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"RightSheet"_s);
    setAccessibleName(tr("Pages"));

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SheetTabs"_s);
    m_tabs->setAccessibleName(tr("Pages"));
    m_tabs->setDocumentMode(false);
    m_tabs->setUsesScrollButtons(false);

    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->setAccessibleName(tr("Size grip"));

    auto* gripRow = new QHBoxLayout;
    gripRow->setContentsMargins(0, 0, 0, 0);
    gripRow->addStretch(1);
    gripRow->addWidget(m_sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(gripRow);

    // Moving into the sheet lands on its tabs; the arrow keys then turn the pages.
    setFocusProxy(m_tabs);

    addBookPage();
    m_tabs->setCurrentIndex(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PageSheet::onCurrentPageChanged);
}

PageSheet::~PageSheet()
{
    // The pages go with the sheet; their links to the document go with them.
    if (m_pageChapter)
        m_pageChapter->retire();
}

ChapterPage* PageSheet::pageChapter() const
{
    return m_pageChapter && m_tabs->indexOf(m_pageChapter) >= 0 ? m_pageChapter : nullptr;
}

int PageSheet::pageCount() const
{
    return m_tabs->count();
}

QWidget* PageSheet::activePage() const
{
    return m_tabs->currentWidget();
}

void PageSheet::addBookPage()
{
    if (!m_pageBook)
        m_pageBook = new BookPage(m_document);
    m_pageBook->setSheet(nullptr);
    if (m_tabs->indexOf(m_pageBook) < 0)
        m_tabs->insertTab(0, m_pageBook, tr("Audio Book"));
    m_pageBook->setSheet(this);
}

void PageSheet::addChapterPage()
{
    // The sheet owns the page also while it is out of the tabs.
    if (!m_pageChapter) {
        m_pageChapter = new ChapterPage(m_document, this);
        // A batch step's job ended: the batch goes on, or ends when it was cancelled.
        connect(m_pageChapter, &ChapterPage::jobFinished, this, [this](bool completed, bool batchStep) {
            if (batchStep && m_pageBook)
                m_pageBook->batchRunner().stepFinished(completed);
        });
    }
    if (m_tabs->indexOf(m_pageChapter) < 0)
        m_tabs->addTab(m_pageChapter, tr("Chapter"));
    m_pageChapter->setSheet(this);
}

void PageSheet::removeChapterPage()
{
    if (!m_pageChapter || m_tabs->indexOf(m_pageChapter) < 0)
        return;
    // Nothing the leaving page does (its edit boxes lose the focus as it
    // goes) may reach the record that is current now.
    m_pageChapter->retire();
    m_tabs->removeTab(m_tabs->indexOf(m_pageChapter));
    m_pageChapter->hide();
}

void PageSheet::disableBookPageControls()
{
    m_pageBook->enableBookControls(false);
}

void PageSheet::showCurrent()
{
    if (m_batchStepStarting)
        return;
    if (m_document.currentChapter()) {
        showChapter(false);
    } else if (m_document.currentBook()) {
        showBook();
    } else {
        removeChapterPage();
        m_tabs->setCurrentWidget(m_pageBook);
        disableBookPageControls();
    }
}

void PageSheet::showBook()
{
    removeChapterPage();
    m_tabs->setCurrentWidget(m_pageBook);
    if (const Book* book = m_document.currentBook())
        m_pageBook->loadFromBook(*book);
}

void PageSheet::showChapter(bool batchMode)
{
    m_bothPagesShown = true;
    showBook();
    addChapterPage();
    m_pageChapter->setBatchMode(batchMode);
    m_tabs->setCurrentWidget(m_pageChapter);
    // The Book page already has the sheet's size: the tab widget lays out a
    // page when it comes forward and the sheet's resize covers the one behind.
    m_pageChapter->loadFromChapter();
}

bool PageSheet::createAudioForChapter(int index)
{
    return runBatchStep(index, BatchJob::CreateAudio);
}

bool PageSheet::readChapterAloud(int index)
{
    return runBatchStep(index, BatchJob::ReadAloud);
}

bool PageSheet::isBatchRunning() const
{
    return m_pageBook && m_pageBook->batchRunner().isRunning();
}

bool PageSheet::runBatchStep(int index, BatchJob job)
{
    // The chapter is loaded once, in batch mode, rather than first as a pick.
    m_batchStepStarting = true;
    m_document.setCurrent(m_document.currentBookIndex(), index);
    m_batchStepStarting = false;
    if (!m_document.currentChapter() || m_document.currentChapterIndex() != index) {
        showCurrent();
        return false;
    }
    const int chapterCount = m_document.chapterCount();
    showChapter(true);
    ChapterPage* page = m_pageChapter;
    switch (job) {
    case BatchJob::CreateAudio:
        return page->runCreateAudioJob(index, chapterCount);
    case BatchJob::ReadAloud:
        return page->runReadAloudJob(index, chapterCount);
    }
    return false;
}

void PageSheet::onCurrentPageChanged(int index)
{
    if (m_pageBook && m_tabs->widget(index) == m_pageBook)
        m_pageBook->onSetActive();
}

void PageSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tab widget sizes only the page in front; the page behind follows
    // too, so it is already laid out when it comes forward.
    const QWidget* front = m_tabs->currentWidget();
    if (!front || !m_bothPagesShown || m_tabs->count() < 2)
        return;
    for (int page = 0; page < m_tabs->count(); ++page) {
        if (QWidget* widget = m_tabs->widget(page); widget != front)
            widget->setGeometry(front->geometry());
    }
}
