#include "gui/library/LibraryTree.h"

#include "gui/shell/Artwork.h"
#include "library/Document.h"
#include "library/LibraryModel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The tree shares the dialogs' background colour, with black text.
const QColor kTreeBackground(152, 152, 104);
const QColor kTreeText(Qt::black);
const QColor kLineColour(72, 72, 48);

int depthOf(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth;
}

bool hasNextSibling(const QModelIndex& index)
{
    return index.isValid() && index.row() + 1 < index.model()->rowCount(index.parent());
}

// Gives each item the picture of its kind: the model knows no images.
class KindPictureDelegate final : public QStyledItemDelegate
{
public:
    explicit KindPictureDelegate(QObject* parent)
        : QStyledItemDelegate(parent)
    {
        for (int kind = 0; kind < kTreeImageCount; ++kind)
            m_pictures[std::size_t(kind)] = treeImage(kind);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int kind = index.data(LibraryModel::KindRole).toInt();
        if (kind <= 0 || kind >= kTreeImageCount)
            return;
        option->icon = m_pictures[std::size_t(kind)];
        option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    std::array<QIcon, kTreeImageCount> m_pictures;
};

} // namespace

LibraryTree::LibraryTree(Document& document, QWidget* parent)
    : QTreeView(parent)
    , m_document(document)
    , m_model(new LibraryModel(document, this))
{
    setObjectName(u"LibraryTree"_s);
    setAccessibleName(tr("Library"));
    setAccessibleDescription(tr("Books and their chapters; the context menu key offers the library commands"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIndentation(19);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setMinimumWidth(60);
    header()->setStretchLastSection(true);
    setItemDelegate(new KindPictureDelegate(this));

    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, kTreeBackground);
        colours.setColor(group, QPalette::Window, kTreeBackground);
        colours.setColor(group, QPalette::AlternateBase, kTreeBackground);
        colours.setColor(group, QPalette::Text, kTreeText);
        colours.setColor(group, QPalette::WindowText, kTreeText);
    }
    setPalette(colours);
    setAutoFillBackground(true);

    // While rows come and go the view moves its current item itself (off a
    // removed row, say); the document says afterwards what is current. The
    // counting starts before the selection model hears of a change and ends
    // after it has.
    const auto begin = [this] {
        ++m_modelChanging;
    };
    const auto end = [this] {
        --m_modelChanging;
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, end);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, end);
    connect(m_model, &QAbstractItemModel::modelReset, this, end);
    connect(m_model, &QAbstractItemModel::modelReset, this, &LibraryTree::onModelReset);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &LibraryTree::onCurrentIndexChanged);
    connect(&m_document, &Document::currentChanged, this, &LibraryTree::showCurrent);
    onModelReset();
    showCurrent(m_document.currentBookIndex(), m_document.currentChapterIndex());
}

LibraryTree::~LibraryTree() = default;

void LibraryTree::setContextActions(const QList<QAction*>& actions)
{
    m_contextActions.clear();
    for (QAction* action : actions)
        m_contextActions.append(action);
}

void LibraryTree::onInitialUpdate()
{
    switch (m_document.readDataFile()) {
    case Document::ReadOutcome::Created:
        // A first start: a book with one chapter, once this update has finished.
        QMetaObject::invokeMethod(&m_document, &Document::onNewBook, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &m_document, [this] { m_document.appendNewChapter(); }, Qt::QueuedConnection);
        break;
    case Document::ReadOutcome::Read:
    case Document::ReadOutcome::Failed:
        break;
    }
}

// ---------------------------------------------------------------- what is current

void LibraryTree::onModelReset()
{
    // Every book can be seen; the current one opens when it is selected.
    if (const QModelIndex root = m_model->rootIndex(); root.isValid())
        expand(root);
}

void LibraryTree::showCurrent(int book, int chapter)
{
    const QModelIndex target = m_model->indexOf(book, chapter);
    m_followingDocument = true;
    if (!target.isValid()) {
        // Nothing current: a cursor the user put on the root stays there.
        if (currentIndex() != m_model->rootIndex()) {
            selectionModel()->clearCurrentIndex();
            clearSelection();
        }
        m_followingDocument = false;
        return;
    }
    for (QModelIndex parent = target.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    setCurrentIndex(target);
    scrollTo(target);
    m_followingDocument = false;
}

void LibraryTree::onCurrentIndexChanged(const QModelIndex& current)
{
    if (m_followingDocument || m_modelChanging > 0 || !current.isValid())
        return;
    switch (LibraryModel::kindOf(current)) {
    case LibraryModel::Kind::Root:
        // The root: nothing is current, the Book page greys.
        m_document.setCurrent(-1, -1);
        return;
    case LibraryModel::Kind::Book:
        m_document.setCurrent(current.row(), -1);
        break;
    case LibraryModel::Kind::Chapter:
        m_document.setCurrent(m_model->bookOf(current), current.row());
        break;
    case LibraryModel::Kind::None:
        return;
    }
    m_pickedByPress = true;
    // The pages that loaded the record do not keep the keyboard.
    setFocus(Qt::OtherFocusReason);
}

void LibraryTree::mousePressEvent(QMouseEvent* event)
{
    // The right button opens the context menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_pickedByPress = false;
    QTreeView::mousePressEvent(event);
}

void LibraryTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    // Every left click shows the selected book or chapter again, fresh from the
    // library: also a click on the item already selected or on an expand button.
    if (event->button() == Qt::LeftButton && !m_pickedByPress && currentIndex().isValid())
        m_document.showCurrentAgain();
    m_pickedByPress = false;
}

// ---------------------------------------------------------------- commands

QMenu* LibraryTree::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"LibraryTreeMenu"_s);
    menu->setAccessibleName(tr("Library commands"));
    for (const QPointer<QAction>& action : std::as_const(m_contextActions)) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}

void LibraryTree::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands act on the document's current book and chapter, not on the
    // item under the mouse.
    QPoint position = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect itemRect = currentIndex().isValid() ? visualRect(currentIndex()) : QRect();
        position = viewport()->mapToGlobal(itemRect.isValid() ? itemRect.bottomLeft() : QPoint(0, 0));
    }
    QMenu* menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(position);
    event->accept();
}

// ---------------------------------------------------------------- drawing

void LibraryTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Dotted connecting lines with square expand buttons, drawn the same in
    // every style.
    const int indent = indentation();
    if (indent <= 0 || rect.width() <= 0)
        return;
    const int depth = depthOf(index);
    const int midY = rect.top() + rect.height() / 2;
    const int columnLeft = rect.right() + 1 - indent;
    const int centreX = columnLeft + indent / 2;

    painter->save();
    QPen dotted(kLineColour);
    dotted.setStyle(Qt::DotLine);
    painter->setPen(dotted);

    // The item's own column: a line from its parent's line to the item.
    const bool first = index.row() == 0 && depth == 0;
    painter->drawLine(
        QPoint(centreX, first ? midY : rect.top()), QPoint(centreX, hasNextSibling(index) ? rect.bottom() : midY));
    painter->drawLine(QPoint(centreX, midY), QPoint(rect.right(), midY));

    // The columns of the ancestors that have further siblings below.
    QModelIndex ancestor = index.parent();
    for (int column = depth - 1; column >= 0 && ancestor.isValid(); --column, ancestor = ancestor.parent()) {
        if (!hasNextSibling(ancestor))
            continue;
        const int x = columnLeft - (depth - column) * indent + indent / 2;
        if (x >= rect.left())
            painter->drawLine(QPoint(x, rect.top()), QPoint(x, rect.bottom()));
    }

    if (model()->hasChildren(index)) {
        const QRect box(centreX - 4, midY - 4, 8, 8);
        painter->setPen(QPen(kLineColour.darker(110)));
        painter->setBrush(Qt::white);
        painter->drawRect(box);
        painter->setPen(QPen(Qt::black));
        painter->drawLine(QPoint(box.left() + 2, midY), QPoint(box.right() - 2, midY));
        if (!isExpanded(index))
            painter->drawLine(QPoint(centreX, box.top() + 2), QPoint(centreX, box.bottom() - 2));
    }
    painter->restore();
}
