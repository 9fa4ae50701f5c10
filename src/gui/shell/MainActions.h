#pragma once

#include "gui/shell/MenuResources.h"

#include <QList>
#include <QObject>

#include <array>

class BatchRunner;
class Document;
class LibraryCommands;
class MainWindow;
class QAction;

// Every command of the main window as one QAction, made here: the menu bar,
// the toolbar and the library tree's context menu all show these same
// actions. Each runs a slot of the document or of the main window. Whether it
// is enabled follows the document's signals (the current book, the books,
// the pages and preference dialogs on show), a running batch and a voice
// installation; nothing polls. The chapter editor's commands are off here:
// the editor offers them in its own popup.
class MainActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainActions)

public:
    // Without a window, the window's commands are there but stay off.
    MainActions(Document& document, MainWindow* window);
    ~MainActions() override = default;

    QAction* action(Command command) const { return m_actions.at(static_cast<std::size_t>(command)); }

    // The actions of the library tree's context menu, nullptr for a separator.
    QList<QAction*> contextMenuActions() const;

    // Keeps the commands that wait for `batch` off while it runs.
    void followBatch(const BatchRunner& batch);

    // The commands that ask before they change the library.
    LibraryCommands& libraryCommands() const { return *m_libraryCommands; }

    // Whether `command` can run now.
    bool canRun(Command command) const;

    // Enables and disables every action from canRun().
    void updateStates();

private:
    void create(Command command);
    void connectDocumentCommands();
    void connectWindowCommands();
    // Runs updateStates once the current events are handled, so that a burst
    // of changes (a book deleted and another made current) updates once.
    void scheduleUpdate();

    Document& m_document;
    MainWindow* m_window;
    LibraryCommands* m_libraryCommands;
    std::array<QAction*, kCommandCount> m_actions {};
    bool m_updatePending = false;
};
