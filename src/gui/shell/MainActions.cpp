/*
 * Builds one action for each command, stored at the command's index, and connects the actions to
 * the document, to the library commands and, when there is a window, to the window's own slots.
 * Whether each action is enabled comes from canRun(). updateStates() sets every action in one
 * pass, and runs right after any action is triggered. scheduleUpdate() folds the document's, the
 * batch's and the installer's change signals into one pass on the next turn of the event loop.
 * Without a window, the window commands stay off and unconnected.
 */
#include "gui/shell/MainActions.h"

#include "gui/shell/Artwork.h"
#include "gui/shell/LibraryCommands.h"
#include "gui/shell/MainToolBar.h"
#include "gui/shell/MainWindow.h"
#include "gui/voice/VoiceInstallCommands.h"
#include "library/Document.h"
#include "render/BatchRunner.h"

#include <QAction>
#include <QTimer>

namespace {

// The toolbar image of a command, or -1 for a command the toolbar does not offer.
int toolbarImageOf(Command command)
{
    // The first table entry with the command wins.
    for (const ToolbarButtonDef& entry : MainToolBar::buttonTable()) {
        if (entry.command == command)
            return entry.image;
    }
    return -1;
}

} // namespace

// Parented to the window, so it goes when the window goes.
MainActions::MainActions(Document& document, MainWindow* window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
    , m_libraryCommands(new LibraryCommands(document, window, this))
{
    // Every action must exist before the connect functions look them up by command.
    for (int index = 0; index < kCommandCount; ++index)
        create(static_cast<Command>(index));
    connectDocumentCommands();
    // These connections come before the triggered-to-updateStates ones below, so Qt runs each
    // command's own slot first and the states are read after it.
    if (m_window)
        connectWindowCommands();
    // After a command the states may differ (an installation started, a page came).
    for (QAction* action : m_actions)
        connect(action, &QAction::triggered, this, &MainActions::updateStates);

    // Document changes only schedule an update, so several signals in one turn cost one pass.
    connect(&m_document, &Document::currentChanged, this, &MainActions::scheduleUpdate);
    connect(&m_document, &Document::libraryReset, this, &MainActions::scheduleUpdate);
    connect(&m_document, &Document::bookAdded, this, &MainActions::scheduleUpdate);
    connect(&m_document, &Document::bookRemoved, this, &MainActions::scheduleUpdate);
    connect(&m_document, &Document::commandStatesChanged, this, &MainActions::scheduleUpdate);
    // Sets the first states before any signal has come.
    updateStates();
}

void MainActions::create(Command command)
{
    auto* action = new QAction(commandText(command), this);
    // Empty texts leave the status tip and tooltip unset.
    const QString prompt = commandPrompt(command);
    const QString tip = commandTip(command);
    if (!prompt.isEmpty())
        action->setStatusTip(prompt);
    if (!tip.isEmpty()) {
        action->setIconText(tip);
        action->setToolTip(tip);
    }
    // Commands missing from the toolbar table get no icon.
    const int image = toolbarImageOf(command);
    if (image >= 0)
        action->setIcon(toolbarImage(image));
    const QList<QKeySequence> keys = commandShortcuts(command);
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (const QKeySequence hint = commandKeyHint(command); !hint.isEmpty()) {
        // setShortcut replaces any list set just above, so a command with a key hint keeps only
        // the hint. That key acts only while a widget holding the action has focus, and it is
        // shown in context menus.
        action->setShortcut(hint);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    m_actions.at(static_cast<std::size_t>(command)) = action;
}

void MainActions::connectDocumentCommands()
{
    Document* document = &m_document;
    LibraryCommands* commands = m_libraryCommands;
    // Commands that ask first go through the library commands; the rest call the document
    // directly.
    connect(action(Command::NewBook), &QAction::triggered, document, &Document::onNewBook);
    connect(action(Command::DeleteBook), &QAction::triggered, commands, &LibraryCommands::deleteBook);
    connect(action(Command::NewChapter), &QAction::triggered, commands, &LibraryCommands::newChapter);
    connect(action(Command::InsertChapter), &QAction::triggered, commands, &LibraryCommands::insertNewChapter);
    connect(action(Command::DeleteChapter), &QAction::triggered, commands, &LibraryCommands::deleteChapter);
    connect(action(Command::SaveData), &QAction::triggered, document, &Document::onSaveData);
    connect(action(Command::Play), &QAction::triggered, document, &Document::onPlay);
    connect(action(Command::Stop), &QAction::triggered, document, &Document::onStop);
    connect(action(Command::PreferencesNewBooks), &QAction::triggered, document, &Document::onPreferencesNewBooks);
    connect(
        action(Command::PreferencesCurrentBook), &QAction::triggered, document, &Document::onPreferencesCurrentBook);
    connect(action(Command::TableOfContents), &QAction::triggered, document, &Document::onCreateTableOfContents);
    connect(action(Command::ExportHtml), &QAction::triggered, commands, &LibraryCommands::exportToHtml);
}

void MainActions::connectWindowCommands()
{
    MainWindow* window = m_window;
    connect(action(Command::ImportBook), &QAction::triggered, window, &MainWindow::importBook);
    connect(action(Command::RestoreLibrary), &QAction::triggered, window, &MainWindow::restoreLibrary);
    connect(action(Command::ExportAudiobook), &QAction::triggered, window, &MainWindow::exportAudiobook);
    connect(action(Command::ExportReadAlong), &QAction::triggered, window, &MainWindow::exportReadAlongBook);
    connect(action(Command::Exit), &QAction::triggered, window, &MainWindow::close);
    connect(action(Command::Pronunciation), &QAction::triggered, window, &MainWindow::showPronunciation);
    connect(action(Command::InstallVoice), &QAction::triggered, window, &MainWindow::installVoice);
    connect(action(Command::RemoveVoice), &QAction::triggered, window, &MainWindow::removeVoice);
    connect(action(Command::GetVoices), &QAction::triggered, window, &MainWindow::getVoices);
    connect(action(Command::About), &QAction::triggered, window, &MainWindow::showAbout);
    connect(action(Command::HelpTopics), &QAction::triggered, window, &MainWindow::showHelpTopics);
    // The lambdas' context is the window, so these connections end with it; true moves forward,
    // false moves back.
    connect(action(Command::NextPane), &QAction::triggered, window, [window] { window->activateNextPane(true); });
    connect(action(Command::PreviousPane), &QAction::triggered, window, [window] { window->activateNextPane(false); });
    // The pane keys have no menu item: they act on the whole window.
    window->addAction(action(Command::NextPane));
    window->addAction(action(Command::PreviousPane));
    // Install Voice… is off while an installation runs.
    connect(&window->voiceCommands(), &VoiceInstallCommands::installFinished, this, &MainActions::scheduleUpdate);
}

QList<QAction*> MainActions::contextMenuActions() const
{
    QList<QAction*> actions;
    // A menu entry with no command gives a null action in the same place, so the list lines up
    // with libraryContextMenu().
    for (const MenuEntry& entry : libraryContextMenu())
        actions.append(entry ? action(*entry) : nullptr);
    return actions;
}

void MainActions::followBatch(const BatchRunner& batch)
{
    // UniqueConnection makes a second call with the same batch add nothing.
    connect(&batch, &BatchRunner::runningChanged, this, &MainActions::scheduleUpdate, Qt::UniqueConnection);
}

bool MainActions::canRun(Command command) const
{
    switch (command) {
    case Command::NewBook:
    case Command::DeleteBook:
    case Command::NewChapter:
    case Command::InsertChapter:
    case Command::DeleteChapter:
    case Command::TableOfContents:
        // A batch goes through the chapters of the current book by their
        // places: nothing may add, remove or move them, nor change what is
        // current, until it ends.
        return m_window == nullptr || !m_window->isBatchRunning();
    case Command::SaveData:
    case Command::Stop:
    case Command::ExportHtml:
        // These stay enabled at all times.
        return true;
    case Command::Play:
        return m_document.canPlay();
    case Command::PreferencesNewBooks:
    case Command::PreferencesCurrentBook:
        return m_document.canShowPreferences();
    case Command::ImportBook:
    case Command::Exit:
    case Command::Pronunciation:
    case Command::RemoveVoice:
    case Command::GetVoices:
    case Command::About:
    case Command::HelpTopics:
    case Command::NextPane:
    case Command::PreviousPane:
        // Commands that need the window are off without one.
        return m_window != nullptr;
    case Command::ExportAudiobook:
    case Command::ExportReadAlong:
        return m_window != nullptr && m_window->canExportAudiobook();
    case Command::RestoreLibrary:
        return m_window != nullptr && !m_window->isBatchRunning();
    case Command::InstallVoice:
        return m_window != nullptr && m_window->canInstallVoice();
    case Command::Undo:
    case Command::Cut:
    case Command::Copy:
    case Command::Paste:
    case Command::DeleteText:
        // The editing commands are never enabled here.
        return false;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

void MainActions::updateStates()
{
    for (int index = 0; index < kCommandCount; ++index) {
        const auto command = static_cast<Command>(index);
        // Each action's state is set from canRun() whether or not it changed.
        action(command)->setEnabled(canRun(command));
    }
}

void MainActions::scheduleUpdate()
{
    if (m_updatePending)
        return;
    // While a pass is queued, further calls return early; for example, three document signals in
    // one turn give a single pass.
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the pass, so a signal that comes after this point queues a
        // fresh pass.
        m_updatePending = false;
        updateStates();
    });
}
