#pragma once

#include <QList>
#include <QPointer>
#include <QTreeView>
#include <QtGlobal>

class Document;
class LibraryModel;
class QAction;
class QMenu;

// The library tree in the main window's left pane: a view over the library
// model (the root "Audio Library", the books and their chapters). A pick in the
// tree asks the document to make that book or chapter current; the selection
// follows the document's currentChanged, whoever moved it. The tree never
// edits records itself. A right click offers the library commands for the
// current book and chapter.
class LibraryTree final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryTree)

public:
    // Makes its model over `document`.
    explicit LibraryTree(Document& document, QWidget* parent = nullptr);
    ~LibraryTree() override;

    // The actions of the context menu, in order; nullptr for a separator.
    void setContextActions(const QList<QAction*>& actions);

    // Has the document read the library data file (once the views exist);
    // after a first start without a data file it posts "New Book" and "New Chapter".
    void onInitialUpdate();

    LibraryModel* libraryModel() const { return m_model; }

    // Builds the context menu (the actions given); the caller owns it.
    QMenu* createContextMenu(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // Selects the item of the document's current record.
    void showCurrent(int book, int chapter);
    void onModelReset();
    // The user moved the tree's current item: that record becomes current.
    void onCurrentIndexChanged(const QModelIndex& current);

    Document& m_document;
    LibraryModel* m_model = nullptr;
    // True once the press of a click has made a pick.
    bool m_pickedByPress = false;
    // Above zero while the model changes its rows: the selection the view
    // moves then is not the user's pick.
    int m_modelChanging = 0;
    // True while the selection moves to what the document made current.
    bool m_followingDocument = false;
    QList<QPointer<QAction>> m_contextActions;
};
