#pragma once

#include <QTreeView>
#include <QtGlobal>

#include <functional>

class Document;
class LibraryModel;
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
    // Runs a command id on the command route; false when nothing ran it.
    using CommandRunner = std::function<bool(int command)>;
    // Tells whether a command id can run now.
    using CommandEnabler = std::function<bool(int command)>;

    // Makes its model over `document`; commands go to the document until setCommandRoute().
    explicit LibraryTree(Document& document, QWidget* parent = nullptr);
    ~LibraryTree() override;

    // Sends the context menu's and the posted commands along `run` instead of
    // straight to the document.
    void setCommandRoute(CommandRunner run, CommandEnabler enabled);

    // Has the document read the library data file (once the views exist);
    // after a first start without a data file it posts "New Book" and "New Chapter".
    void onInitialUpdate();

    LibraryModel* libraryModel() const { return m_model; }

    // Builds the context menu (the library commands); the caller owns it.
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
    void runCommand(int command);
    bool isCommandEnabled(int command) const;

    Document& m_document;
    LibraryModel* m_model = nullptr;
    // True once the press of a click has made a pick.
    bool m_pickedByPress = false;
    // Above zero while the model changes its rows: the selection the view
    // moves then is not the user's pick.
    int m_modelChanging = 0;
    // True while the selection moves to what the document made current.
    bool m_followingDocument = false;
    CommandRunner m_runCommand;
    CommandEnabler m_commandEnabled;
};
