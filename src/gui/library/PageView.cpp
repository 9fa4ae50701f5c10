#include "gui/library/PageView.h"

#include "gui/library/PageSheet.h"
#include "library/Document.h"

#include <QResizeEvent>

using namespace Qt::StringLiterals;

PageView::PageView(Document& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(u"RightView"_s);
    setAccessibleName(tr("Book and chapter"));
    setMinimumSize(120, 120);
    PageSheet::applyDialogColours(this);

    m_sheet = new PageSheet(m_document, this);
    m_sheet->setGeometry(QRect(QPoint(0, 0), size()));
    m_sheet->show();
    setFocusProxy(m_sheet);
    connect(&m_document, &Document::currentChanged, m_sheet, &PageSheet::showCurrent);
    connect(&m_document, &Document::bookChanged, this, &PageView::onBookChanged);
    connect(&m_document, &Document::chapterChanged, this, &PageView::onChapterChanged);
    connect(&m_document, &Document::chapterAdded, this, &PageView::onChaptersChanged);
    connect(&m_document, &Document::chapterRemoved, this, &PageView::onChaptersChanged);
}

PageView::~PageView() = default;

void PageView::onInitialUpdate()
{
    m_sheet->showCurrent();
}

void PageView::onBookChanged(int book)
{
    // With a chapter current, a save announces the chapter's change right
    // after, which shows both pages; loading the Book page here as well would
    // fill it (and its statistics) twice.
    if (book == m_document.currentBookIndex() && m_document.currentChapter() == nullptr)
        m_sheet->showCurrent();
}

void PageView::onChapterChanged(int book, int chapter)
{
    if (book == m_document.currentBookIndex() && chapter == m_document.currentChapterIndex())
        m_sheet->showCurrent();
}

void PageView::onChaptersChanged(int book)
{
    // The Book page's statistics list one row per chapter. With a chapter
    // current, the document makes another record current right after.
    if (book == m_document.currentBookIndex() && m_document.currentChapterIndex() == -1)
        m_sheet->showCurrent();
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize area = event->size() - QSize(kSheetMargin, kSheetMargin);
    m_sheet->setGeometry(0, 0, qMax(0, area.width()), qMax(0, area.height()));
}
