#pragma once

#include "library/DocumentView.h"
#include "library/LibraryTreeSink.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>
#include <QtGlobal>

class Document;
class QAction;
class QMenu;

// The library tree in the main window's left pane: the root "Audio Library",
// the books and their chapters. Picking an item makes that book or chapter
// current and tells the other views; the tree never edits records itself. It
// is filled from the library data file once, at start, and from then on
// follows the document's change signals item by item; the document's update
// broadcast moves its selection to the current record. A right click offers
// the library commands for the current book and chapter: the main window's
// own actions, given with setContextActions().
class LibraryTree final : public QTreeWidget, public DocumentView, public LibraryTreeSink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryTree)

public:
    // Registers with `document`.
    explicit LibraryTree(Document& document, QWidget* parent = nullptr);
    ~LibraryTree() override;

    // The actions of the context menu, in order; nullptr for a separator.
    void setContextActions(const QList<QAction*>& actions);

    // Reads the library data file for the first time (once the views exist).
    void onInitialUpdate();

    // Empties the tree and fills it from the library data file; after a first
    // start without a data file it posts "New Book" and "New Chapter".
    void rebuild();

    // The book and chapter last picked in the tree (-1: none).
    int selectedBookIndex() const { return m_bookIndex; }
    int selectedChapterIndex() const { return m_chapterIndex; }

    // Builds the context menu (the actions given); the caller owns it.
    QMenu* createContextMenu(QWidget* parent);

    // Image index of an item (1 root, 2 book, 3 chapter) and its item data.
    static int imageOf(const QTreeWidgetItem* item);
    static qintptr dataOf(const QTreeWidgetItem* item);

    // DocumentView
    void onUpdate(DocumentView* sender, int hint, qintptr index) override;

    // LibraryTreeSink
    Item insertItem(const QString& text, int image, Item parent) override;
    void setItemData(Item item, qintptr value) override;
    void selectItem(Item item) override;
    void ensureVisible(Item item) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // The document's change signals.
    void onLibraryReset();
    void onBookAdded(int book);
    void onBookRemoved(int book);
    void onBookChanged(int book);
    void onChapterAdded(int book, int chapter);
    void onChapterRemoved(int book, int chapter);
    void onChapterChanged(int book, int chapter);
    QTreeWidgetItem* bookItem(int book) const;
    QTreeWidgetItem* chapterItem(int book, int chapter) const;
    static QTreeWidgetItem* makeItem(const QString& text, int image, int data);
    // Gives the children of `parent` from `first` on their positions as item data.
    static void renumber(QTreeWidgetItem* parent, int first);
    // Selects the item of the document's current record without announcing it.
    void showCurrentRecord();

    void onSelectionChanged();
    // Makes the selected item's book or chapter current and tells the other views.
    void handleSelection();
    static QTreeWidgetItem* itemFromHandle(Item item);

    Document& m_document;
    int m_bookIndex = -1;
    int m_chapterIndex = -1;
    bool m_firstNotificationSeen = false;
    bool m_rebuilding = false;
    QTreeWidgetItem* m_pendingSelection = nullptr;
    QList<QPointer<QAction>> m_contextActions;
};
