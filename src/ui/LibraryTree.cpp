/*
 * Shows the document's library as a one-column tree: a root item, books under it, chapters under
 * each book. Each item keeps its image kind and its index among its siblings in two data roles,
 * and renumber keeps that index equal to the row after inserts and removals. A full build goes
 * through the document's data-file reader, which fills the tree through the sink methods; add,
 * remove and change signals then patch single items. handleSelection turns the user's choice into
 * the document's current book and chapter and broadcasts it; showCurrentRecord follows the
 * document the other way.
 */
#include "ui/LibraryTree.h"

#include "library/CommandIds.h"
#include "library/Document.h"
#include "library/LibraryDataFile.h"
#include "ui/Artwork.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// The tree shares the dialogs' background colour, with black text.
const QColor kTreeBackground(152, 152, 104);
const QColor kTreeText(Qt::black);
// Colour of the dotted branch lines and, slightly darker, of the expand box outlines in
// drawBranches.
const QColor kLineColour(72, 72, 48);

// Holds the item's image number; handleSelection uses it to tell books from chapters from the
// root.
constexpr int kImageRole = Qt::UserRole + 1;
// Holds the item's index: a book's row under the root or a chapter's row within its book, kept
// equal to the row by renumber.
constexpr int kDataRole = Qt::UserRole;

// Counts ancestors: 0 for the root, 1 for a book, 2 for a chapter.
int depthOf(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth;
}

// True when another row follows under the same parent, which decides whether a vertical line goes
// on below this one.
bool hasNextSibling(const QModelIndex& index)
{
    return index.isValid() && index.row() + 1 < index.model()->rowCount(index.parent());
}

} // namespace

LibraryTree::LibraryTree(Document& document, QWidget* parent)
    : QTreeWidget(parent)
    , m_document(document)
{
    setObjectName(u"LibraryTree"_s);
    setAccessibleName(tr("Library"));
    setAccessibleDescription(tr("Books and their chapters; the context menu key offers the library commands"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIndentation(19);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setMinimumWidth(60);
    header()->setStretchLastSection(true);

    // Base, Window and AlternateBase all get the one colour so rows, the empty area and alternate
    // rows match in every colour group.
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

    connect(this, &QTreeWidget::currentItemChanged, this, &LibraryTree::onSelectionChanged);
    connect(&m_document, &Document::libraryReset, this, &LibraryTree::onLibraryReset);
    connect(&m_document, &Document::bookAdded, this, &LibraryTree::onBookAdded);
    connect(&m_document, &Document::bookRemoved, this, &LibraryTree::onBookRemoved);
    connect(&m_document, &Document::bookChanged, this, &LibraryTree::onBookChanged);
    connect(&m_document, &Document::chapterAdded, this, &LibraryTree::onChapterAdded);
    connect(&m_document, &Document::chapterRemoved, this, &LibraryTree::onChapterRemoved);
    connect(&m_document, &Document::chapterChanged, this, &LibraryTree::onChapterChanged);
    m_document.addView(this);
}

LibraryTree::~LibraryTree()
{
    m_document.removeView(this);
}

// Null entries are kept and become separators in createContextMenu.
void LibraryTree::setContextActions(const QList<QAction*>& actions)
{
    m_contextActions.clear();
    for (QAction* action : actions)
        m_contextActions.append(action);
}

void LibraryTree::onInitialUpdate()
{
    rebuild();
}

void LibraryTree::onUpdate(DocumentView* sender, int hint, qintptr index)
{
    Q_UNUSED(hint)
    Q_UNUSED(index)
    // A broadcast this tree sent itself changed nothing it shows; any other
    // names the current record, whose item the change signals have already
    // brought up to date.
    if (sender == this)
        return;
    showCurrentRecord();
}

void LibraryTree::rebuild()
{
    // While m_rebuilding is set, selectItem only records the reader's choice in m_pendingSelection
    // instead of acting on it.
    m_rebuilding = true;
    m_pendingSelection = nullptr;
    Document::ReadOutcome outcome = Document::ReadOutcome::Failed;
    {
        // Blocking keeps clearing and refilling from firing currentItemChanged, which would
        // otherwise reach handleSelection for each passing current item.
        const QSignalBlocker blocker(this);
        clear();
        outcome = m_document.readDataFile(*this);
    }
    m_rebuilding = false;

    // The item the reader re-selected is announced once the whole library is
    // in memory, so the pages load complete records.
    if (QTreeWidgetItem* selected = m_pendingSelection) {
        m_pendingSelection = nullptr;
        // The recorded item is announced only if it is still current after filling; a later
        // selectItem during the read replaced it.
        if (currentItem() == selected)
            handleSelection();
    }

    switch (outcome) {
    case Document::ReadOutcome::Created:
        // A first start: a book with one chapter, once this update has finished.
        QMetaObject::invokeMethod(&m_document, &Document::onNewBook, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&m_document, &Document::onNewChapter, Qt::QueuedConnection);
        break;
    case Document::ReadOutcome::Read:
    case Document::ReadOutcome::Failed:
        break;
    }
}

// ---------------------------------------------------------------- the document's changes

void LibraryTree::onLibraryReset()
{
    // Refills from the library already in memory, not from the data file, with the same deferred
    // selection as rebuild.
    m_rebuilding = true;
    m_pendingSelection = nullptr;
    {
        const QSignalBlocker blocker(this);
        clear();
        LibraryDataFile::fillTree(m_document.library(), *this);
    }
    m_rebuilding = false;
    if (QTreeWidgetItem* selected = m_pendingSelection) {
        m_pendingSelection = nullptr;
        if (currentItem() == selected)
            handleSelection();
    }
}

QTreeWidgetItem* LibraryTree::makeItem(const QString& text, int image, int data)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, treeImage(image));
    item->setData(0, kImageRole, image);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    item->setToolTip(0, text);
    return item;
}

// Rewrites the stored index of each child from `first` on; after inserting a book at row 2, rows
// 3, 4, ... get 3, 4, ... again.
void LibraryTree::renumber(QTreeWidgetItem* parent, int first)
{
    for (int child = first; child < parent->childCount(); ++child)
        parent->child(child)->setData(0, kDataRole, QVariant::fromValue<qlonglong>(child));
}

// Books are the children of the first top-level item; a missing root or an index out of range
// gives nullptr.
QTreeWidgetItem* LibraryTree::bookItem(int book) const
{
    QTreeWidgetItem* root = topLevelItem(0);
    return root && book >= 0 && book < root->childCount() ? root->child(book) : nullptr;
}

QTreeWidgetItem* LibraryTree::chapterItem(int book, int chapter) const
{
    QTreeWidgetItem* parent = bookItem(book);
    return parent && chapter >= 0 && chapter < parent->childCount() ? parent->child(chapter) : nullptr;
}

void LibraryTree::onBookAdded(int book)
{
    const Book* record = m_document.library().bookAt(book);
    QTreeWidgetItem* root = topLevelItem(0);
    // `book` may equal childCount, which appends after the last book; an index beyond that, or no
    // record, refills the whole tree from the library instead.
    if (!record || !root || book > root->childCount())
        return onLibraryReset();
    const QSignalBlocker blocker(this);
    QTreeWidgetItem* item = makeItem(record->bk_title, kImageBook, book);
    for (std::size_t chapter = 0; chapter < record->chapters.size(); ++chapter)
        item->addChild(makeItem(record->chapters[chapter].ch_title, kImageChapter, int(chapter)));
    root->insertChild(book, item);
    // Books after the inserted one moved down a row, so their stored index must grow by one.
    renumber(root, book + 1);
}

void LibraryTree::onBookRemoved(int book)
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root || book < 0 || book >= root->childCount())
        return onLibraryReset();
    // Taking the selected item away moves the selection: that is not the user's choice.
    const QSignalBlocker blocker(this);
    delete root->takeChild(book);
    // The books that followed moved up a row; renumbering from the removed row lowers their stored
    // index by one.
    renumber(root, book);
}

void LibraryTree::onBookChanged(int book)
{
    const Book* record = m_document.library().bookAt(book);
    // Only the title is updated; an index that does not fit is ignored, with no refill.
    if (QTreeWidgetItem* item = bookItem(book); item && record && item->text(0) != record->bk_title) {
        item->setText(0, record->bk_title);
        item->setToolTip(0, record->bk_title);
    }
}

void LibraryTree::onChapterAdded(int book, int chapter)
{
    const Book* record = m_document.library().bookAt(book);
    QTreeWidgetItem* parent = bookItem(book);
    // The chapter must already be in the book's record, and its row may be at most one past the
    // last child; otherwise the tree is refilled.
    if (!record || !parent || chapter < 0 || std::size_t(chapter) >= record->chapters.size()
        || chapter > parent->childCount())
        return onLibraryReset();
    const QSignalBlocker blocker(this);
    parent->insertChild(chapter, makeItem(record->chapters[std::size_t(chapter)].ch_title, kImageChapter, chapter));
    renumber(parent, chapter + 1);
}

void LibraryTree::onChapterRemoved(int book, int chapter)
{
    QTreeWidgetItem* parent = bookItem(book);
    if (!parent || chapter < 0 || chapter >= parent->childCount())
        return onLibraryReset();
    const QSignalBlocker blocker(this);
    delete parent->takeChild(chapter);
    renumber(parent, chapter);
}

void LibraryTree::onChapterChanged(int book, int chapter)
{
    const Book* record = m_document.library().bookAt(book);
    QTreeWidgetItem* item = chapterItem(book, chapter);
    // Unlike adds and removes, a change that does not fit is dropped without a refill.
    if (!record || !item || std::size_t(chapter) >= record->chapters.size())
        return;
    const QString& title = record->chapters[std::size_t(chapter)].ch_title;
    if (item->text(0) != title) {
        item->setText(0, title);
        item->setToolTip(0, title);
    }
}

void LibraryTree::showCurrentRecord()
{
    // A chapter index of -1 means the book itself is current, so the book's item is shown.
    const int book = m_document.currentBookIndex();
    const int chapter = m_document.currentChapterIndex();
    QTreeWidgetItem* item = chapter != -1 ? chapterItem(book, chapter) : bookItem(book);
    // Blocked so moving the current item here is not taken for the user's selection and broadcast
    // back.
    const QSignalBlocker blocker(this);
    if (!item) {
        setCurrentItem(nullptr);
        m_bookIndex = -1;
        m_chapterIndex = -1;
        return;
    }
    setCurrentItem(item);
    m_bookIndex = book;
    m_chapterIndex = chapter != -1 ? chapter : -1;
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(item);
}

// ---------------------------------------------------------------- the reader's sink

QTreeWidgetItem* LibraryTree::itemFromHandle(Item item)
{
    // The reader's Item handles are the item pointers themselves, cast back and forth; a null
    // handle means no item, which insertItem takes as the top level.
    return reinterpret_cast<QTreeWidgetItem*>(item);
}

LibraryTreeSink::Item LibraryTree::insertItem(const QString& text, int image, Item parent)
{
    // The index starts at -1 until setItemData gives one.
    QTreeWidgetItem* item = makeItem(text, image, -1);
    if (QTreeWidgetItem* parentItem = itemFromHandle(parent))
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    return reinterpret_cast<Item>(item);
}

void LibraryTree::setItemData(Item item, qintptr value)
{
    if (QTreeWidgetItem* treeItem = itemFromHandle(item))
        treeItem->setData(0, kDataRole, QVariant::fromValue<qlonglong>(value));
}

void LibraryTree::selectItem(Item item)
{
    QTreeWidgetItem* treeItem = itemFromHandle(item);
    if (!treeItem)
        return;
    {
        const QSignalBlocker blocker(this);
        setCurrentItem(treeItem);
    }
    // During a rebuild the choice is only recorded and announced by rebuild or onLibraryReset once
    // filling ends; otherwise it takes effect at once.
    if (m_rebuilding)
        m_pendingSelection = treeItem;
    else
        handleSelection();
}

void LibraryTree::ensureVisible(Item item)
{
    QTreeWidgetItem* treeItem = itemFromHandle(item);
    if (!treeItem)
        return;
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItem* parent = treeItem->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(treeItem);
}

int LibraryTree::imageOf(const QTreeWidgetItem* item)
{
    // An absent item gives -1 from imageOf and dataOf alike.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

qintptr LibraryTree::dataOf(const QTreeWidgetItem* item)
{
    return item ? qintptr(item->data(0, kDataRole).toLongLong()) : -1;
}

// ---------------------------------------------------------------- selection

void LibraryTree::onSelectionChanged()
{
    handleSelection();
}

void LibraryTree::handleSelection()
{
    // The very first notification after the tree was made is the one the
    // focus brings with it, not the user's choice.
    if (!m_firstNotificationSeen) {
        m_firstNotificationSeen = true;
        return;
    }
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;

    const int image = imageOf(item);
    // A book: both active pages are set to null, the book becomes current with chapter -1, and the
    // views get ID_SEL_BOOK with the book's index.
    if (image == kImageBook) {
        m_bookIndex = int(dataOf(item));
        m_chapterIndex = -1;
        m_document.setActiveBookPage(nullptr);
        m_document.setActiveChapterPage(nullptr);
        m_document.setCurrentBookIndex(m_bookIndex);
        m_document.setCurrentChapterIndex(-1);
        m_document.updateAllViews(this, ID_SEL_BOOK, m_bookIndex);
        setFocus(Qt::OtherFocusReason);
    } else if (image == kImageChapter) {
        // A chapter's book index comes from its parent item; only the chapter page is reset,
        // leaving the book page in place.
        const QTreeWidgetItem* bookItem = item->parent();
        if (!bookItem)
            return;
        m_bookIndex = int(dataOf(bookItem));
        m_chapterIndex = int(dataOf(item));
        m_document.setActiveChapterPage(nullptr);
        m_document.setCurrentBookIndex(m_bookIndex);
        m_document.setCurrentChapterIndex(m_chapterIndex);
        m_document.updateAllViews(this, ID_SEL_CHAPTER, m_chapterIndex);
        setFocus(Qt::OtherFocusReason);
    } else {
        // The root: the right-hand view clears the current book itself.
        m_bookIndex = -1;
        m_chapterIndex = -1;
        m_document.updateAllViews(this, ID_SEL_BLANK, 0);
    }
}

void LibraryTree::mousePressEvent(QMouseEvent* event)
{
    // The right button opens the context menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void LibraryTree::mouseReleaseEvent(QMouseEvent* event)
{
    // Right releases are swallowed too, so neither half of a right click reaches the base class's
    // selection handling.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    // Every left click announces the selection again, also on the item that
    // was already selected or on an expand button.
    if (event->button() == Qt::LeftButton)
        handleSelection();
}

// ---------------------------------------------------------------- commands

QMenu* LibraryTree::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"LibraryTreeMenu"_s);
    menu->setAccessibleName(tr("Library commands"));
    // Actions are shared, not made for this menu; a null entry, also one whose action has been
    // destroyed, becomes a separator.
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
    // From the keyboard the menu opens at the bottom-left of the current item, or at the
    // viewport's top-left corner when there is none or it is not shown.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect itemRect = currentItem() ? visualItemRect(currentItem()) : QRect();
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
    // The last indent-wide column of the branch area belongs to the item itself: with indentation
    // 19 and a rect ending at x = 56, columnLeft is 38 and centreX is 47.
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
        // Each level up lies one indent further left: for a chapter at depth 2 with columnLeft 38,
        // its book's column 1 gives x = 38 - 19 + 9 = 28.
        const int x = columnLeft - (depth - column) * indent + indent / 2;
        if (x >= rect.left())
            painter->drawLine(QPoint(x, rect.top()), QPoint(x, rect.bottom()));
    }

    if (model()->hasChildren(index)) {
        // An 8-pixel box centred on the line; the minus is always drawn, and a vertical stroke
        // turns it into a plus while collapsed.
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
