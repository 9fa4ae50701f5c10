/*
 * Mirrors the document's library in a tree: one top-level root item, its books as children and
 * their chapters beneath. A full load clears the tree and lets the document's reader fill it
 * through the sink methods; after that, the document's book and chapter signals patch single
 * items, and any signal that does not fit the tree refills it from the library. Each item stores
 * its row as data. Selecting an item writes the current book and chapter into the document and
 * broadcasts the choice, and broadcasts from other views move the selection to the document's
 * current record.
 */
#include "ui/CLeftView.h"

#include "library/CLibraryDataFile.h"
#include "library/CVelmoro_KELDoc.h"
#include "library/CommandIds.h"
#include "ui/Artwork.h"
#include "ui/MenuResources.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The tree shares the dialogs' background colour, with black text.
const QColor kTreeBackground(152, 152, 104);
const QColor kTreeText(Qt::black);
// Colour of the dotted branch lines; a slightly darker shade outlines the expand buttons.
const QColor kLineColour(72, 72, 48);

// Two separate item roles. The image role (book, chapter or anything else) decides how a selection
// is handled. The data role holds the item's row under its parent, or -1 until the reader sets it.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole;

struct ContextItem
{
    int command; // 0: a separator
    const char* text;
};

// The tree's context menu: the library commands.
constexpr std::array<ContextItem, 11> kContextMenu {{
    {CommandId::NewBook, "New Book"},
    {CommandId::DeleteBook, "Delete Book"},
    {CommandId::CreateTableOfContents, "Create Table of Contents"},
    {0, nullptr},
    {CommandId::NewChapter, "New Chapter"},
    {CommandId::InsertNewChapter, "Insert New Chapter"},
    {CommandId::DeleteChapter, "Delete Chapter"},
    {0, nullptr},
    {CommandId::SaveData, "Save Data"},
    {0, nullptr},
    {CommandId::ExportToHtml, "Export To Html"},
}};

// Counts the ancestors of an index. A top-level item has depth 0, and a chapter under the root and
// its book has depth 2.
int DepthOf(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth;
}

// True when another row follows this one under the same parent. An invalid index never has one.
bool HasNextSibling(const QModelIndex& index)
{
    return index.isValid() && index.row() + 1 < index.model()->rowCount(index.parent());
}

} // namespace

CLeftView::CLeftView(CVelmoro_KELDoc& document, QWidget* parent)
    : QTreeWidget(parent)
    , m_document(document)
{
    setObjectName(u"LibraryTree"_s);
    setAccessibleName(u"Library"_s);
    setAccessibleDescription(u"Books and their chapters; the context menu key offers the library commands"_s);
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

    // All three colour groups get the same colours, so the tree looks the same when its window is
    // inactive or the tree is disabled.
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

    // Widget selection changes and every library change from the document reach this view through
    // these connections. AddView then registers the view for the document's broadcasts, which
    // arrive in OnUpdate.
    connect(this, &QTreeWidget::currentItemChanged, this, &CLeftView::OnSelectionChanged);
    connect(&m_document, &CVelmoro_KELDoc::LibraryReset, this, &CLeftView::OnLibraryReset);
    connect(&m_document, &CVelmoro_KELDoc::BookAdded, this, &CLeftView::OnBookAdded);
    connect(&m_document, &CVelmoro_KELDoc::BookRemoved, this, &CLeftView::OnBookRemoved);
    connect(&m_document, &CVelmoro_KELDoc::BookChanged, this, &CLeftView::OnBookChanged);
    connect(&m_document, &CVelmoro_KELDoc::ChapterAdded, this, &CLeftView::OnChapterAdded);
    connect(&m_document, &CVelmoro_KELDoc::ChapterRemoved, this, &CLeftView::OnChapterRemoved);
    connect(&m_document, &CVelmoro_KELDoc::ChapterChanged, this, &CLeftView::OnChapterChanged);
    m_document.AddView(this);
}

CLeftView::~CLeftView()
{
    // Unregisters the view so the document stops broadcasting to it once it is destroyed.
    m_document.RemoveView(this);
}

// An empty runner or enabler makes RunCommand or IsCommandEnabled fall back to the document
// itself.
void CLeftView::SetCommandRoute(CommandRunner run, CommandEnabler enabled)
{
    m_runCommand = std::move(run);
    m_commandEnabled = std::move(enabled);
}

void CLeftView::OnInitialUpdate()
{
    Rebuild();
}

void CLeftView::OnUpdate(IView* sender, int hint, qintptr index)
{
    Q_UNUSED(hint)
    Q_UNUSED(index)
    // A broadcast this tree sent itself changed nothing it shows; any other
    // names the current record, whose item the change signals have already
    // brought up to date.
    if (sender == this)
        return;
    ShowCurrentRecord();
}

void CLeftView::Rebuild()
{
    // While this flag is set, SelectItem only records the reader's choice in m_pendingSelection
    // instead of announcing it. The blocker keeps clear() and the reader's setCurrentItem calls
    // from reaching OnSelectionChanged.
    m_rebuilding = true;
    m_pendingSelection = nullptr;
    CVelmoro_KELDoc::ReadOutcome outcome = CVelmoro_KELDoc::ReadOutcome::Failed;
    {
        const QSignalBlocker blocker(this);
        clear();
        outcome = m_document.ReadDataFile(*this);
    }
    m_rebuilding = false;

    // The item the reader re-selected is announced once the whole library is
    // in memory, so the pages load complete records.
    if (QTreeWidgetItem* selected = m_pendingSelection) {
        m_pendingSelection = nullptr;
        // The recorded choice is announced only if that item is still the current one after
        // loading.
        if (currentItem() == selected)
            HandleSelection();
    }

    switch (outcome) {
    // Both calls are queued on this object, so they run in this order after Rebuild returns. The
    // new book therefore exists before its first chapter is added.
    case CVelmoro_KELDoc::ReadOutcome::Created:
        // A first start: a book with one chapter, once this update has finished.
        QMetaObject::invokeMethod(
            this, [this] { RunCommand(CommandId::NewBook); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            this, [this] { RunCommand(CommandId::NewChapter); }, Qt::QueuedConnection);
        break;
    // Nothing more is needed after a read or a failed read: the tree shows whatever the reader
    // inserted.
    case CVelmoro_KELDoc::ReadOutcome::Read:
    case CVelmoro_KELDoc::ReadOutcome::Failed:
        break;
    }
}

// ---------------------------------------------------------------- the document's changes

void CLeftView::OnLibraryReset()
{
    // Uses the same deferral as Rebuild, but fills the tree straight from the library in memory
    // instead of reading the data file.
    m_rebuilding = true;
    m_pendingSelection = nullptr;
    {
        const QSignalBlocker blocker(this);
        clear();
        CLibraryDataFile::FillTree(m_document.Library(), *this);
    }
    m_rebuilding = false;
    if (QTreeWidgetItem* selected = m_pendingSelection) {
        m_pendingSelection = nullptr;
        if (currentItem() == selected)
            HandleSelection();
    }
}

// Builds an unattached item that the caller inserts. data is the row the item will occupy, or -1
// when the reader sets it later through SetItemData.
QTreeWidgetItem* CLeftView::MakeItem(const QString& text, int image, int data)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, TreeImage(image));
    item->setData(0, kImageRole, image);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    item->setToolTip(0, text);
    return item;
}

// Rewrites the stored row of every child from first onwards, so each item's data stays equal to
// its position after an insert or removal. Example: after removing book 1 of four, the rows at 1
// and 2 (formerly 2 and 3) get data 1 and 2.
void CLeftView::Renumber(QTreeWidgetItem* parent, int first)
{
    for (int child = first; child < parent->childCount(); ++child)
        parent->child(child)->setData(0, kDataRole, QVariant::fromValue<qlonglong>(child));
}

// Books are the children of the first top-level item. An empty tree or an out-of-range index gives
// null.
QTreeWidgetItem* CLeftView::BookItem(int book) const
{
    QTreeWidgetItem* root = topLevelItem(0);
    return root && book >= 0 && book < root->childCount() ? root->child(book) : nullptr;
}

QTreeWidgetItem* CLeftView::ChapterItem(int book, int chapter) const
{
    QTreeWidgetItem* bookItem = BookItem(book);
    return bookItem && chapter >= 0 && chapter < bookItem->childCount() ? bookItem->child(chapter) : nullptr;
}

void CLeftView::OnBookAdded(int book)
{
    const CBook* record = m_document.Library().BookAt(book);
    QTreeWidgetItem* root = topLevelItem(0);
    // book may equal the current child count, which appends. A larger index, a missing record or a
    // missing root refills the whole tree instead.
    if (!record || !root || book > root->childCount())
        return OnLibraryReset();
    // The blocker keeps an insertion that shifts the current item from announcing a selection to
    // the document.
    const QSignalBlocker blocker(this);
    QTreeWidgetItem* item = MakeItem(record->bk_title, kImageBook, book);
    // The new book item takes its chapter items with rows counted from 0. The books after it move
    // down one row and are renumbered.
    for (std::size_t chapter = 0; chapter < record->chapters.size(); ++chapter)
        item->addChild(MakeItem(record->chapters[chapter].ch_title, kImageChapter, int(chapter)));
    root->insertChild(book, item);
    Renumber(root, book + 1);
}

void CLeftView::OnBookRemoved(int book)
{
    QTreeWidgetItem* root = topLevelItem(0);
    // Removal, unlike adding, needs an existing row; anything else refills the tree.
    if (!root || book < 0 || book >= root->childCount())
        return OnLibraryReset();
    // Taking the selected item away moves the selection: that is not the user's choice.
    const QSignalBlocker blocker(this);
    delete root->takeChild(book);
    Renumber(root, book);
}

void CLeftView::OnBookChanged(int book)
{
    const CBook* record = m_document.Library().BookAt(book);
    // Only the title is refreshed, and only when it differs. A missing item or record leaves the
    // tree untouched.
    if (QTreeWidgetItem* item = BookItem(book); item && record && item->text(0) != record->bk_title) {
        item->setText(0, record->bk_title);
        item->setToolTip(0, record->bk_title);
    }
}

void CLeftView::OnChapterAdded(int book, int chapter)
{
    const CBook* record = m_document.Library().BookAt(book);
    QTreeWidgetItem* bookItem = BookItem(book);
    // The chapter must already be in the record, and its index may be at most the book item's
    // child count (equal appends). Otherwise the tree is refilled.
    if (!record || !bookItem || chapter < 0 || std::size_t(chapter) >= record->chapters.size()
        || chapter > bookItem->childCount())
        return OnLibraryReset();
    const QSignalBlocker blocker(this);
    bookItem->insertChild(chapter, MakeItem(record->chapters[std::size_t(chapter)].ch_title, kImageChapter, chapter));
    Renumber(bookItem, chapter + 1);
}

void CLeftView::OnChapterRemoved(int book, int chapter)
{
    QTreeWidgetItem* bookItem = BookItem(book);
    if (!bookItem || chapter < 0 || chapter >= bookItem->childCount())
        return OnLibraryReset();
    const QSignalBlocker blocker(this);
    delete bookItem->takeChild(chapter);
    Renumber(bookItem, chapter);
}

void CLeftView::OnChapterChanged(int book, int chapter)
{
    const CBook* record = m_document.Library().BookAt(book);
    QTreeWidgetItem* item = ChapterItem(book, chapter);
    // A change that does not match the tree is ignored here instead of triggering a refill.
    if (!record || !item || std::size_t(chapter) >= record->chapters.size())
        return;
    const QString& title = record->chapters[std::size_t(chapter)].ch_title;
    if (item->text(0) != title) {
        item->setText(0, title);
        item->setToolTip(0, title);
    }
}

// Selects the item for the document's current record, where a chapter index of -1 means the book
// itself. Signals stay blocked so the selection is not written back to the document. Without a
// matching item, the selection and the cached indexes are cleared.
void CLeftView::ShowCurrentRecord()
{
    const int book = m_document.CurrentBookIndex();
    const int chapter = m_document.CurrentChapterIndex();
    QTreeWidgetItem* item = chapter != -1 ? ChapterItem(book, chapter) : BookItem(book);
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
    // Every ancestor is expanded so the item can actually be scrolled into view.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(item);
}

// ---------------------------------------------------------------- the reader's sink

QTreeWidgetItem* CLeftView::ItemFromHandle(Item item)
{
    // A sink handle is the item pointer itself, so a null handle maps to a null item.
    return reinterpret_cast<QTreeWidgetItem*>(item);
}

ILibraryTreeSink::Item CLeftView::InsertItem(const QString& text, int image, Item parent)
{
    // The row data starts at -1 until the reader calls SetItemData. A null parent handle makes the
    // item a top-level one.
    QTreeWidgetItem* item = MakeItem(text, image, -1);
    if (QTreeWidgetItem* parentItem = ItemFromHandle(parent))
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    return reinterpret_cast<Item>(item);
}

void CLeftView::SetItemData(Item item, qintptr value)
{
    if (QTreeWidgetItem* treeItem = ItemFromHandle(item))
        treeItem->setData(0, kDataRole, QVariant::fromValue<qlonglong>(value));
}

void CLeftView::SelectItem(Item item)
{
    QTreeWidgetItem* treeItem = ItemFromHandle(item);
    if (!treeItem)
        return;
    {
        const QSignalBlocker blocker(this);
        setCurrentItem(treeItem);
    }
    // During a rebuild the announcement waits until the whole library is loaded; at any other time
    // it happens immediately.
    if (m_rebuilding)
        m_pendingSelection = treeItem;
    else
        HandleSelection();
}

void CLeftView::EnsureVisible(Item item)
{
    QTreeWidgetItem* treeItem = ItemFromHandle(item);
    if (!treeItem)
        return;
    const QSignalBlocker blocker(this);
    // Expands the ancestors and scrolls to the item with the tree's signals blocked.
    for (QTreeWidgetItem* parent = treeItem->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(treeItem);
}

int CLeftView::ImageOf(const QTreeWidgetItem* item)
{
    // Both accessors return -1 for a null item.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

qintptr CLeftView::DataOf(const QTreeWidgetItem* item)
{
    return item ? qintptr(item->data(0, kDataRole).toLongLong()) : -1;
}

// ---------------------------------------------------------------- selection

void CLeftView::OnSelectionChanged()
{
    HandleSelection();
}

void CLeftView::HandleSelection()
{
    // The very first notification after the tree was made is the one the
    // focus brings with it, not the user's choice.
    if (!m_firstNotificationSeen) {
        m_firstNotificationSeen = true;
        return;
    }
    // The book and chapter indexes come from the stored row data, never from the item text.
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;

    const int image = ImageOf(item);
    // For a book, the active pages are detached before the indexes change and the chapter index is
    // set to -1. ID_SEL_BOOK is then broadcast with the book index; OnUpdate ignores it here
    // because this view is the sender.
    if (image == kImageBook) {
        m_bookIndex = int(DataOf(item));
        m_chapterIndex = -1;
        m_document.SetActiveBookPage(nullptr);
        m_document.SetActiveChapterPage(nullptr);
        m_document.SetCurrentBookIndex(m_bookIndex);
        m_document.SetCurrentChapterIndex(-1);
        m_document.UpdateAllViews(this, ID_SEL_BOOK, m_bookIndex);
        setFocus(Qt::OtherFocusReason);
    } else if (image == kImageChapter) {
        // A chapter takes its book index from its parent item's data, and only the chapter page is
        // detached.
        const QTreeWidgetItem* bookItem = item->parent();
        if (!bookItem)
            return;
        m_bookIndex = int(DataOf(bookItem));
        m_chapterIndex = int(DataOf(item));
        m_document.SetActiveChapterPage(nullptr);
        m_document.SetCurrentBookIndex(m_bookIndex);
        m_document.SetCurrentChapterIndex(m_chapterIndex);
        m_document.UpdateAllViews(this, ID_SEL_CHAPTER, m_chapterIndex);
        setFocus(Qt::OtherFocusReason);
    } else {
        // The root: the right-hand view clears the current book itself.
        m_bookIndex = -1;
        m_chapterIndex = -1;
        m_document.UpdateAllViews(this, ID_SEL_BLANK, 0);
    }
}

void CLeftView::mousePressEvent(QMouseEvent* event)
{
    // The right button opens the context menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CLeftView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // The base handler runs first, so currentItem already reflects the click when the selection is
    // announced.
    QTreeWidget::mouseReleaseEvent(event);
    // Every left click announces the selection again, also on the item that
    // was already selected or on an expand button.
    if (event->button() == Qt::LeftButton)
        HandleSelection();
}

// ---------------------------------------------------------------- commands

void CLeftView::RunCommand(int command)
{
    if (m_runCommand)
        m_runCommand(command);
    else
        m_document.OnCommand(command);
}

bool CLeftView::IsCommandEnabled(int command) const
{
    // Uses the same choice as RunCommand between the injected route and the document.
    return m_commandEnabled ? m_commandEnabled(command) : m_document.IsCommandEnabled(command);
}

// Each entry's enabled state is taken once, when the menu is built, and is not updated while the
// menu is open. Each action stores its command id and sends it through RunCommand when triggered.
QMenu* CLeftView::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"LibraryTreeMenu"_s);
    menu->setAccessibleName(u"Library commands"_s);
    for (const ContextItem& entry : kContextMenu) {
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.command);
        action->setStatusTip(CommandPrompt(entry.command));
        action->setEnabled(IsCommandEnabled(entry.command));
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    return menu;
}

void CLeftView::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands act on the document's current book and chapter, not on the
    // item under the mouse.
    QPoint position = event->globalPos();
    // A keyboard request has no useful mouse position. The menu opens below the current item's
    // left edge, or at the viewport's corner when nothing is current.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect itemRect = currentItem() ? visualItemRect(currentItem()) : QRect();
        position = viewport()->mapToGlobal(itemRect.isValid() ? itemRect.bottomLeft() : QPoint(0, 0));
    }
    QMenu* menu = CreateContextMenu(this);
    // popup() returns at once, and the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(position);
    event->accept();
}

// ---------------------------------------------------------------- drawing

void CLeftView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Dotted connecting lines with square expand buttons, drawn the same in
    // every style.
    const int indent = indentation();
    // rect is the branch area to the left of the item; its rightmost indent-wide column belongs to
    // the item itself. Without indentation or width there is nothing to draw.
    if (indent <= 0 || rect.width() <= 0)
        return;
    const int depth = DepthOf(index);
    const int midY = rect.top() + rect.height() / 2;
    // Example: with indentation 19 and rect.right() 56, columnLeft is 38 and centreX is 47.
    const int columnLeft = rect.right() + 1 - indent;
    const int centreX = columnLeft + indent / 2;

    painter->save();
    QPen dotted(kLineColour);
    dotted.setStyle(Qt::DotLine);
    painter->setPen(dotted);

    // The item's own column: a line from its parent's line to the item.
    const bool first = index.row() == 0 && depth == 0;
    // The vertical line starts at the middle only for the very first top-level row, which has
    // nothing above it. It stops at the middle for a last child. The horizontal stub then runs to
    // the item.
    painter->drawLine(
        QPoint(centreX, first ? midY : rect.top()), QPoint(centreX, HasNextSibling(index) ? rect.bottom() : midY));
    painter->drawLine(QPoint(centreX, midY), QPoint(rect.right(), midY));

    // The columns of the ancestors that have further siblings below.
    QModelIndex ancestor = index.parent();
    for (int column = depth - 1; column >= 0 && ancestor.isValid(); --column, ancestor = ancestor.parent()) {
        if (!HasNextSibling(ancestor))
            continue;
        // Each level up is one indent further left. With depth 2, columnLeft 38 and indent 19, the
        // parent's column (1) is at x 28 and the grandparent's (0) at x 9.
        const int x = columnLeft - (depth - column) * indent + indent / 2;
        // Columns that fall left of the branch area are skipped.
        if (x >= rect.left())
            painter->drawLine(QPoint(x, rect.top()), QPoint(x, rect.bottom()));
    }

    // An 8-pixel square centred on the item's line. It always has the minus stroke and adds the
    // vertical stroke of a plus while collapsed.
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
    // Restores the pen and brush saved above, so the remaining row painting is unaffected.
    painter->restore();
}
