/*
 * Builds the main window and sends every menu, toolbar and key command along one route. The
 * constructor first makes one QAction per command id from the menu and accelerator tables, then
 * the menu bar and toolbar on the strip, the status bar, and a splitter with two placeholder panes
 * that setPanes later replaces with the real views. Each action calls executeCommand, which asks
 * the route's stops in order: the focused pane if it is a CommandTarget, the document commands,
 * this window, then the application target. updateCommandUi sets every action's enabled state from
 * the route; document and batch signals reach it through scheduleCommandUiUpdate, which merges a
 * burst into one queued call.
 */
#include "ui/MainWindow.h"

#include "app/ProgramFiles.h"
#include "app/Prompt.h"
#include "library/Document.h"
#include "speech/BatchRunner.h"
#include "ui/Artwork.h"
#include "ui/BookPage.h"
#include "ui/ImportBookDialog.h"
#include "ui/LockIndicators.h"
#include "ui/MainToolBar.h"
#include "ui/MenuResources.h"
#include "ui/PronunciationDialog.h"
#include "ui/ToolBarStrip.h"
#include "ui/VoiceInstallCommands.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>

using namespace Qt::StringLiterals;

namespace {

// Period of the icon timer; each timeout calls m_animatedIcon.step once.
constexpr int kAnimationPeriodMs = 1000;

// Stands in a pane until the real view is put there.
QWidget* makeEmptyPane(const QString& name)
{
    // StrongFocus lets the placeholder hold the focus itself, so paneWithFocus and the pane keys
    // find a pane even before setPanes puts the real views in.
    auto* pane = new QFrame;
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setAccessibleName(name);
    pane->setFocusPolicy(Qt::StrongFocus);
    return pane;
}

// Image index of a command in the toolbar's button table, or -1.
int toolbarImageOf(int command)
{
    // Linear scan that returns the first matching entry; asking for the separator id always yields
    // -1, so no icon is ever looked up for it.
    for (const ToolbarButtonDef& entry : MainToolBar::buttonTable()) {
        if (entry.command == command && command != MainToolBar::kSeparator)
            return entry.image;
    }
    return -1;
}

} // namespace

MainWindow::MainWindow(Document& document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_documentCommands(document)
    , m_voiceCommands(new VoiceInstallCommands(document, this))
{
    setObjectName(u"MainFrame"_s);
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(applicationIcon());

    // The stops are lambdas read on each lookup, so the first stop follows the focus and
    // m_application takes effect once setApplicationTarget sets it. The order is the priority: a
    // focused pane that handles an id comes before the document, the window and the application.
    m_route.append([this] { return activeView(); });
    m_route.append([this]() -> CommandTarget* { return &m_documentCommands; });
    m_route.append([this]() -> CommandTarget* { return this; });
    m_route.append([this] { return m_application; });

    // createActions must run first: the menus and the toolbar look their actions up by id in
    // m_actions.
    createActions();
    createBands();
    createStatusBar();
    createClient();

    m_animatedIcon.setFrames(animationFrames());
    m_animationTimer = startTimer(kAnimationPeriodMs);
    // One step now sets the icon at once instead of a full period later.
    m_animatedIcon.step(this);

    m_captionPainter.setCaptionIcon(applicationIcon());
    m_captionPainter.install(this, kCaptionPaintMessage, true);
    onUpdateFrameTitle();

    // The states follow what they depend on: the focused pane, the current
    // book, the preference dialogs and a running batch (connected in setPanes).
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateCommandUi);
    connect(&m_document, &Document::currentChanged, this, &MainWindow::scheduleCommandUiUpdate);
    connect(&m_document, &Document::libraryReset, this, &MainWindow::scheduleCommandUiUpdate);
    connect(&m_document, &Document::bookAdded, this, &MainWindow::scheduleCommandUiUpdate);
    connect(&m_document, &Document::bookRemoved, this, &MainWindow::scheduleCommandUiUpdate);
    connect(&m_document, &Document::commandStatesChanged, this, &MainWindow::scheduleCommandUiUpdate);
    // Install Voice… is off while an installation runs (the command itself starts it).
    connect(m_voiceCommands, &VoiceInstallCommands::installFinished, this, &MainWindow::scheduleCommandUiUpdate);
    // First pass so the actions start in the right state; setApplicationTarget runs it again once
    // the application stop exists.
    updateCommandUi();
    resize(1000, 700);
}

MainWindow::~MainWindow()
{
    // The panes are destroyed after this body: the focus leaving them must not
    // reach the half-destroyed window.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::updateCommandUi);
    // Nor may the document's signals: a retiring page tells it that it leaves.
    disconnect(&m_document, nullptr, this, nullptr);
    // startTimer returns 0 when it could not start a timer, so only a real id is killed.
    if (m_animationTimer != 0)
        killTimer(m_animationTimer);
}

void MainWindow::createActions()
{
    // Returns the existing action for an id, so a command that is in a menu and in the accelerator
    // table shares one QAction. The status tip is the command string's first line and the tooltip
    // the rest: NewBook's "Create New Audio Book\nNew Book" gives the tip "Create New Audio Book"
    // and the tooltip "New Book".
    auto makeAction = [this](int command) -> QAction* {
        if (QAction* existing = m_actions.value(command))
            return existing;
        auto* action = new QAction(this);
        action->setData(command);
        const QString prompt = commandPrompt(command);
        const QString tip = commandTip(command);
        if (!prompt.isEmpty())
            action->setStatusTip(prompt);
        if (!tip.isEmpty()) {
            action->setIconText(tip);
            action->setToolTip(tip);
        }
        const int image = toolbarImageOf(command);
        if (image >= 0)
            action->setIcon(toolbarImage(image));
        // The route's result is dropped here; executeCommand already refreshes the states.
        connect(action, &QAction::triggered, this, [this, command] { executeCommand(command); });
        m_actions.insert(command, action);
        return action;
    };

    for (const MenuDef& menu : mainMenuDefinition()) {
        for (const MenuItemDef& item : menu.items) {
            // Command 0 marks a separator and gets no action.
            if (item.command != 0)
                makeAction(item.command)->setText(item.text);
        }
    }
    // Keys without a menu item act on the whole window.
    QHash<int, QList<QKeySequence>> keys;
    // Collects all keys of one command first, because setShortcuts replaces the list: EditUndo
    // ends up with both Ctrl+Z and Alt+Backspace.
    for (const AcceleratorDef& accelerator : acceleratorTable())
        keys[accelerator.command].append(accelerator.keys);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // Read before makeAction, which inserts the id and would make contains() true.
        const bool inMenu = m_actions.contains(it.key());
        QAction* action = makeAction(it.key());
        action->setShortcuts(it.value());
        action->setShortcutContext(Qt::WindowShortcut);
        // An action in no menu is added to the window itself so that its WindowShortcut keys still
        // fire.
        if (!inMenu)
            addAction(action);
    }
    // Requires both pane commands in the accelerator table, which is what creates their actions;
    // they have no menu item to give them text.
    m_actions.value(FrameCommand::NextPane)->setText(tr("Next Pane"));
    m_actions.value(FrameCommand::PrevPane)->setText(tr("Previous Pane"));
}

void MainWindow::createMenus()
{
    m_menuBar = new QMenuBar;
    m_menuBar->setAccessibleName(tr("Menu bar"));
    // Keeps the menu bar a widget so it can sit as a band on the strip instead of moving to a
    // platform menu bar.
    m_menuBar->setNativeMenuBar(false);
    for (const MenuDef& def : mainMenuDefinition()) {
        QMenu* menu = m_menuBar->addMenu(def.title);
        for (const MenuItemDef& item : def.items) {
            if (item.command == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(item.command));
        }
        // Refreshing just before a menu opens makes its items current even when no signal
        // announced the change.
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateCommandUi);
    }
}

void MainWindow::createBands()
{
    createMenus();
    // The toolbar gets a lookup by id, not actions of its own, so its buttons share the window's
    // actions and their enabled states.
    m_toolBar = new MainToolBar([this](int command) { return action(command); });
    connect(m_toolBar, &MainToolBar::layoutChanged, this, &MainWindow::updateCommandUi);

    m_reBar = new ToolBarStrip;
    m_reBar->addBand(m_menuBar);
    m_reBar->addBand(m_toolBar, tr("Toolbar"));
    m_reBar->addContextAction(m_toolBar->customizeAction());
    setMenuWidget(m_reBar);
}

void MainWindow::createStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setAccessibleName(tr("Status bar"));
    m_messagePane = new QLabel(idleStatusText(), bar);
    m_messagePane->setAccessibleName(tr("Status"));
    // A minimum width of 1 lets a long status text be cut off instead of widening the window.
    m_messagePane->setMinimumWidth(1);
    bar->addWidget(m_messagePane, 1);
    m_indicators = new LockIndicators(bar);
    bar->addPermanentWidget(m_indicators);
    setStatusBar(bar);
}

void MainWindow::createClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"PaneSplitter"_s);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(makeEmptyPane(tr("Library")));
    m_splitter->addWidget(makeEmptyPane(tr("Pages")));
    // Stretch 0 keeps the library's width when the window resizes; the right pane takes all the
    // growth. The first show sets the real split.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kLeftPaneWidth, 2 * kLeftPaneWidth});
    setCentralWidget(m_splitter);
}

void MainWindow::setPanes(QWidget* left, QWidget* right)
{
    // Saved before the swap and restored after it, so putting in new views keeps the divider where
    // it was.
    const QList<int> sizes = m_splitter->sizes();
    if (left)
        delete m_splitter->replaceWidget(0, left);
    if (right)
        delete m_splitter->replaceWidget(1, right);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes(sizes);
    // Covers every BookPage below the window; UniqueConnection lets setPanes run again without
    // connecting a batch runner twice.
    for (const BookPage* page : findChildren<BookPage*>())
        connect(&page->batchRunner(), &BatchRunner::runningChanged, this, &MainWindow::scheduleCommandUiUpdate,
            Qt::UniqueConnection);
    updateCommandUi();
}

QWidget* MainWindow::leftPane() const
{
    return m_splitter->widget(0);
}

QWidget* MainWindow::rightPane() const
{
    return m_splitter->widget(1);
}

void MainWindow::setApplicationTarget(CommandTarget* application)
{
    m_application = application;
    updateCommandUi();
}

int MainWindow::paneWithFocus() const
{
    // Gives the index of the pane that is or contains the focus widget, or -1 when the focus is in
    // the menu, the toolbar or nowhere.
    const QWidget* focus = QApplication::focusWidget();
    for (int pane = 0; pane < m_splitter->count(); ++pane) {
        const QWidget* widget = m_splitter->widget(pane);
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            return pane;
    }
    return -1;
}

CommandTarget* MainWindow::activeView() const
{
    const int pane = paneWithFocus();
    // dynamic_cast gives null for a pane that is no CommandTarget, such as a placeholder frame.
    return pane < 0 ? nullptr : dynamic_cast<CommandTarget*>(m_splitter->widget(pane));
}

bool MainWindow::executeCommand(int command)
{
    const bool ran = m_route.execute(command);
    // Refreshed after each command, since running one can change what others may do.
    updateCommandUi();
    return ran;
}

void MainWindow::scheduleCommandUiUpdate()
{
    // A burst of changes (a book deleted and another selected) updates once.
    if (m_commandUiPending)
        return;
    m_commandUiPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change signalled during updateCommandUi schedules a
        // further pass.
        m_commandUiPending = false;
        updateCommandUi();
    });
}

void MainWindow::updateCommandUi()
{
    // Asks the route once per action, which is every command id from the menus and the
    // accelerators.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_route.isEnabled(it.key()));
}

void MainWindow::onUpdateFrameTitle()
{
    CaptionPainter::setTitle(this, u"Quillomat"_s);
}

void MainWindow::activateNextPane(bool next)
{
    // With no panes there is nowhere to move the focus.
    const int count = m_splitter->count();
    if (count == 0)
        return;
    const int current = paneWithFocus();
    int target = 0;
    if (current < 0)
        target = next ? 0 : count - 1;
    else
        target = (current + (next ? 1 : count - 1)) % count;
    QWidget* pane = m_splitter->widget(target);
    // A pane that takes no focus itself hands it to its first control that does.
    QWidget* receiver = pane;
    // Walks the focus chain until it wraps back to the pane, skipping widgets outside it; the
    // first visible, enabled, tab-focusable descendant wins. If none is found, the pane itself
    // gets the focus.
    if (!(pane->focusPolicy() & Qt::TabFocus) && !pane->focusProxy()) {
        for (QWidget* candidate = pane->nextInFocusChain(); candidate && candidate != pane;
             candidate = candidate->nextInFocusChain()) {
            if (!pane->isAncestorOf(candidate))
                continue;
            if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisibleTo(pane) && candidate->isEnabled()) {
                receiver = candidate;
                break;
            }
        }
    }
    // The reason tells the receiver the focus came as by Tab or Shift+Tab.
    receiver->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool MainWindow::hasCommandHandler(int command) const
{
    // These are the only ids the window takes; the other stops of the route answer the rest.
    switch (command) {
    case FrameCommand::HelpTopics:
    case FrameCommand::Pronunciation:
    case FrameCommand::ImportBook:
    case FrameCommand::NextPane:
    case FrameCommand::PrevPane:
    case FrameCommand::ExportAudiobook:
    case FrameCommand::InstallVoice:
    case FrameCommand::RemoveVoice:
        return true;
    default:
        return false;
    }
}

bool MainWindow::isCommandEnabled(int command) const
{
    // Only these two commands have conditions; every other id handled here is enabled.
    if (command == FrameCommand::InstallVoice)
        return !m_voiceCommands->isInstalling();
    if (command == FrameCommand::ExportAudiobook) {
        const BookPage* page = findChild<BookPage*>();
        // Export needs a Book page, a current book and no batch running on that page; findChild
        // returns only the first BookPage it finds.
        return page != nullptr && m_document.currentBook() != nullptr && !page->batchRunner().isRunning();
    }
    return true;
}

void MainWindow::onCommand(int command)
{
    switch (command) {
    case FrameCommand::HelpTopics:
        // A missing help file is for the desktop's viewer to report.
        m_document.prompt().openWithDesktop(helpFilePath());
        break;
    case FrameCommand::Pronunciation: {
        // Modeless: the rules are read again each time a page speaks.
        auto* dialog = new PronunciationDialog(m_document, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        break;
    }
    case FrameCommand::ImportBook:
        ImportBookDialog::chooseAndOpen(m_document, this);
        break;
    case FrameCommand::InstallVoice:
        // installFinished triggers the state refresh that enables this command again.
        m_voiceCommands->installVoice();
        break;
    case FrameCommand::RemoveVoice:
        m_voiceCommands->removeVoice();
        break;
    case FrameCommand::NextPane:
        activateNextPane(true);
        break;
    case FrameCommand::PrevPane:
        activateNextPane(false);
        break;
    case FrameCommand::ExportAudiobook:
        // The Book page asks for the file and runs the export.
        if (BookPage* page = findChild<BookPage*>())
            page->exportAudiobook();
        break;
    default:
        break;
    }
}

QMenu* MainWindow::createPopupMenu()
{
    // The window's right-click menu is the strip's, which also carries the toolbar's customize
    // action added in createBands.
    return m_reBar->createContextMenu(this);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == kCaptionPaintMessage) {
        // Caption requests are drawn with the current window title and accepted here; the base
        // class never sees them.
        const auto* request = static_cast<CaptionPaintEvent*>(event);
        m_captionPainter.drawCaption(request->record(), request->isActive(), windowTitle());
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_animationTimer)
        m_animatedIcon.step(this);
    else
        QMainWindow::timerEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        // Only at the first show does the splitter have its real width. The right pane gets the
        // rest after the handle, at least 1: a width of 1000 with a 5-pixel handle gives 215 and
        // 780.
        const int total = m_splitter->width() - m_splitter->handleWidth();
        m_splitter->setSizes({kLeftPaneWidth, qMax(1, total - kLeftPaneWidth)});
    }
}
