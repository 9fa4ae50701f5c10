/*
 * Hosts a PageSheet in a widget that registers itself with the Document as a view and unregisters
 * in its destructor. Each update hint becomes a sheet change: a chapter hint shows that chapter, a
 * book hint that book, and any other hint shows no book and greys the Book page. Resizes keep the
 * sheet filling the view, less a margin on the right and bottom.
 */
#include "ui/PageView.h"

#include "library/CommandIds.h"
#include "library/Document.h"
#include "ui/PageSheet.h"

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

    // The sheet starts at the view's current size; resizeEvent keeps it sized from then on.
    m_sheet = new PageSheet(m_document, this);
    m_sheet->setGeometry(QRect(QPoint(0, 0), size()));
    m_sheet->show();
    setFocusProxy(m_sheet);
    // Registration follows the sheet's creation, since onUpdate uses m_sheet without a null check.
    m_document.addView(this);
}

PageView::~PageView()
{
    m_document.removeView(this);
}

void PageView::onInitialUpdate()
{
    onUpdate(nullptr, 0, 0);
}

void PageView::onUpdate(DocumentView* sender, int hint, qintptr index)
{
    Q_UNUSED(sender)
    const int position = int(index);
    if (hint == ID_SEL_CHAPTER || hint == ID_SEL_CHAPTER_SAVED) {
        m_sheet->showChapter(position);
    } else if (hint == ID_SEL_BOOK) {
        m_sheet->showBook(position);
    } else {
        // Nothing selected (also the first update): no current book, the
        // Book page greyed.
        m_sheet->showBook(-1);
        m_sheet->disableBookPageControls();
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Example: a 300x200 view gives a 280x180 sheet; a side under 20 is held at 0 by qMax.
    const QSize area = event->size() - QSize(kSheetMargin, kSheetMargin);
    m_sheet->setGeometry(0, 0, qMax(0, area.width()), qMax(0, area.height()));
}
