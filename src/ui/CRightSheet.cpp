#include "ui/CRightSheet.h"

#include "library/CVelmoro_KELDoc.h"
#include "ui/CPageBook.h"
#include "ui/CPageChapter.h"

#include <QHBoxLayout>
#include <QSizeGrip>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDialogBackground(152, 152, 104);

} // namespace

void CRightSheet::ApplyDialogColours(QWidget* widget)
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

CRightSheet::CRightSheet(CVelmoro_KELDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"RightSheet"_s);
    setAccessibleName(u"Pages"_s);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SheetTabs"_s);
    m_tabs->setAccessibleName(u"Pages"_s);
    m_tabs->setDocumentMode(false);
    m_tabs->setUsesScrollButtons(false);

    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->setAccessibleName(u"Size grip"_s);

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

    AddBookPage();
    m_tabs->setCurrentIndex(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CRightSheet::OnCurrentPageChanged);
}

CRightSheet::~CRightSheet()
{
    // The pages go with the sheet; their links to the document go with them.
    if (m_pageChapter)
        m_pageChapter->Retire();
}

CPageChapter* CRightSheet::PageChapter() const
{
    return m_pageChapter && m_tabs->indexOf(m_pageChapter) >= 0 ? m_pageChapter : nullptr;
}

int CRightSheet::PageCount() const
{
    return m_tabs->count();
}

QWidget* CRightSheet::ActivePage() const
{
    return m_tabs->currentWidget();
}

void CRightSheet::AddBookPage()
{
    if (!m_pageBook)
        m_pageBook = new CPageBook(m_document);
    m_pageBook->SetSheet(nullptr);
    if (m_tabs->indexOf(m_pageBook) < 0)
        m_tabs->insertTab(0, m_pageBook, u"Audio Book"_s);
    m_pageBook->SetSheet(this);
}

void CRightSheet::AddChapterPage()
{
    // The sheet owns the page also while it is out of the tabs.
    if (!m_pageChapter)
        m_pageChapter = new CPageChapter(m_document, this);
    if (m_tabs->indexOf(m_pageChapter) < 0)
        m_tabs->addTab(m_pageChapter, u"Chapter"_s);
    m_pageChapter->SetSheet(this);
}

void CRightSheet::RemoveChapterPage()
{
    if (!m_pageChapter || m_tabs->indexOf(m_pageChapter) < 0)
        return;
    // Nothing the leaving page does (its edit boxes lose the focus as it
    // goes) may reach the record that is current now.
    m_pageChapter->Retire();
    m_tabs->removeTab(m_tabs->indexOf(m_pageChapter));
    m_pageChapter->hide();
}

void CRightSheet::DisableBookPageControls()
{
    m_pageBook->EnableBookControls(false);
}

void CRightSheet::ShowBook(int index)
{
    RemoveChapterPage();
    m_document.SetCurrentBookIndex(index);
    m_tabs->setCurrentWidget(m_pageBook);
    if (const CBook* book = m_document.CurrentBook())
        m_pageBook->LoadFromBook(*book);
}

void CRightSheet::ShowChapter(int index)
{
    RemoveChapterPage();
    m_bothPagesShown = true;
    ShowBook(m_document.CurrentBookIndex());
    m_document.SetCurrentChapterIndex(index);
    AddChapterPage();
    m_pageChapter->SetBatchMode(false);
    m_tabs->setCurrentWidget(m_pageChapter);
    // The Book page already has the sheet's size: the tab widget lays out a
    // page when it comes forward and the sheet's resize covers the one behind.
    if (m_document.CurrentChapter())
        m_pageChapter->LoadFromChapter();
    else
        m_pageChapter->ShowNoChapter();
}

void CRightSheet::CreateAudioForChapter(int index)
{
    RunBatchStep(index, BatchJob::CreateAudio);
}

void CRightSheet::ReadChapterAloud(int index)
{
    RunBatchStep(index, BatchJob::ReadAloud);
}

void CRightSheet::RunBatchStep(int index, BatchJob job)
{
    RemoveChapterPage();
    m_bothPagesShown = true;
    ShowBook(m_document.CurrentBookIndex());
    m_document.SetCurrentChapterIndex(index);
    const int chapterCount = m_document.ChapterCount();
    AddChapterPage();
    m_tabs->setCurrentWidget(m_pageChapter);
    m_pageChapter->SetBatchMode(true);
    m_document.SetCurrentChapterIndex(index);
    CPageChapter* page = m_pageChapter;
    if (!m_document.CurrentChapter()) {
        page->ShowNoChapter();
        return;
    }
    page->LoadFromChapter();
    switch (job) {
    case BatchJob::CreateAudio:
        page->RunCreateAudioJob(index, chapterCount);
        break;
    case BatchJob::ReadAloud:
        page->RunReadAloudJob(index, chapterCount);
        break;
    }
}

void CRightSheet::OnCurrentPageChanged(int index)
{
    if (m_pageBook && m_tabs->widget(index) == m_pageBook)
        m_pageBook->OnSetActive();
}

void CRightSheet::resizeEvent(QResizeEvent* event)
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
