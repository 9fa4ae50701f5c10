/*
 * Assembles the main window. The constructor makes the voice and recovery helpers, then
 * MainActions, then the menu bar and toolbar as bands of a ToolBarStrip, then the status bar and a
 * two-pane splitter holding placeholder frames, and finally starts the icon animation and the
 * self-painted caption. setPanes later swaps the real views into the splitter. The command slots
 * forward to the helpers, open dialogs, or reach the BookPage found among the window's
 * descendants. The can- and is- queries report whether the window-dependent commands can run now.
 */
#include "gui/shell/MainWindow.h"

#include "base/ProgramFiles.h"
#include "base/Prompt.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/ImportBookDialog.h"
#include "gui/library/BookPage.h"
#include "gui/library/LibraryRecovery.h"
#include "gui/shell/Artwork.h"
#include "gui/shell/LockIndicators.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainToolBar.h"
#include "gui/shell/ToolBarStrip.h"
#include "gui/voice/PronunciationDialog.h"
#include "gui/voice/VoiceInstallCommands.h"
#include "library/Document.h"
#include "render/BatchRunner.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimerEvent>

using namespace Qt::StringLiterals;

namespace {

// The animated icon advances one frame per timer tick, that is, once a second.
constexpr int kAnimationPeriodMs = 1000;

// Stands in a pane until the real view is put there.
QWidget* makeEmptyPane(const QString& name)
{
    // StrongFocus includes tab focus, so activateNextPane can put the focus on a placeholder
    // directly.
    auto* pane = new QFrame;
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setAccessibleName(name);
    pane->setFocusPolicy(Qt::StrongFocus);
    return pane;
}

} // namespace

MainWindow::MainWindow(Document& document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_voiceCommands(new VoiceInstallCommands(document, this))
    , m_recovery(new LibraryRecovery(document, this))
{
    // Queued, so close runs after the recovery's current handler has returned, not inside it.
    connect(m_recovery, &LibraryRecovery::quitRequested, this, &QWidget::close, Qt::QueuedConnection);
    setObjectName(u"MainFrame"_s);
    // An icon set earlier by the application is kept; the program icon is only a fallback.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(applicationIcon());

    // Must come before createBands, because the menus and the toolbar's callback call action(),
    // which dereferences m_actions.
    m_actions = new MainActions(document, this);
    createBands();
    createStatusBar();
    createClient();

    m_animatedIcon.setFrames(animationFrames());
    // The id is kept so that timerEvent can recognise this timer and the destructor can stop it.
    m_animationTimer = startTimer(kAnimationPeriodMs);
    // Shows the first frame now rather than after the first one-second tick.
    m_animatedIcon.step(this);

    m_captionPainter.setCaptionIcon(applicationIcon());
    // Caption drawing requests arrive as kCaptionPaintMessage events and are handled in event().
    m_captionPainter.install(this, kCaptionPaintMessage, true);
    onUpdateFrameTitle();
    resize(1000, 700);
}

MainWindow::~MainWindow()
{
    // The panes are destroyed after this body: a retiring page tells the
    // document that it leaves, which must not reach the half-destroyed window
    // or its actions.
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(&m_document, nullptr, m_actions, nullptr);
    if (m_animationTimer != 0)
        killTimer(m_animationTimer);
}

void MainWindow::createMenus()
{
    m_menuBar = new QMenuBar;
    m_menuBar->setAccessibleName(tr("Menu bar"));
    // Keeps the menu bar a widget inside the window, so it can sit as a band of the strip instead
    // of moving to a platform menu bar.
    m_menuBar->setNativeMenuBar(false);
    for (const MenuDef& def : mainMenuDefinition()) {
        QMenu* menu = m_menuBar->addMenu(def.title);
        for (const MenuEntry& item : def.items) {
            if (item)
                menu->addAction(action(*item));
            else
                menu->addSeparator();
        }
        // Refreshes the enabled states just before a menu opens, so its items are current even
        // while a deferred update is still waiting.
        connect(menu, &QMenu::aboutToShow, m_actions, &MainActions::updateStates);
    }
}

void MainWindow::createBands()
{
    createMenus();
    // The callback goes through action(), so each toolbar button is the same QAction that the
    // menus show.
    m_toolBar = new MainToolBar([this](Command command) { return action(command); });

    m_reBar = new ToolBarStrip;
    m_reBar->addBand(m_menuBar);
    m_reBar->addBand(m_toolBar, tr("Toolbar"));
    // createPopupMenu returns the strip's menu, so Customize... appears in the bar's right-click
    // menu.
    m_reBar->addContextAction(m_toolBar->customizeAction());
    setMenuWidget(m_reBar);
}

void MainWindow::createStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setAccessibleName(tr("Status bar"));
    m_messagePane = new QLabel(idleStatusText(), bar);
    m_messagePane->setAccessibleName(tr("Status"));
    // A minimum width of 1 lets a long message be clipped instead of forcing the window wider.
    m_messagePane->setMinimumWidth(1);
    // Stretch 1 gives spare width to the message, while the lock indicators stay at the right as a
    // permanent widget.
    bar->addWidget(m_messagePane, 1);
    m_indicators = new LockIndicators(bar);
    bar->addPermanentWidget(m_indicators);
    setStatusBar(bar);
}

void MainWindow::createClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"PaneSplitter"_s);
    // Neither pane can be dragged down to zero width.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(makeEmptyPane(tr("Library")));
    m_splitter->addWidget(makeEmptyPane(tr("Pages")));
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // These sizes are only proportions (215 and 430) until showEvent sets real ones on the first
    // show.
    m_splitter->setSizes({kLeftPaneWidth, 2 * kLeftPaneWidth});
    setCentralWidget(m_splitter);
}

void MainWindow::setPanes(QWidget* left, QWidget* right)
{
    // Saved before replacing and restored below, so swapping in the views keeps the divider where
    // it was.
    const QList<int> sizes = m_splitter->sizes();
    // replaceWidget returns the old pane, which is deleted. A null argument leaves that pane as it
    // is.
    if (left)
        delete m_splitter->replaceWidget(0, left);
    if (right)
        delete m_splitter->replaceWidget(1, right);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes(sizes);
    // Looks through all descendants, not just the two panes, and runs again on every setPanes
    // call.
    for (const BookPage* page : findChildren<BookPage*>())
        m_actions->followBatch(page->batchRunner());
    m_actions->updateStates();
}

QWidget* MainWindow::leftPane() const
{
    return m_splitter->widget(0);
}

QWidget* MainWindow::rightPane() const
{
    return m_splitter->widget(1);
}

int MainWindow::paneWithFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (int pane = 0; pane < m_splitter->count(); ++pane) {
        const QWidget* widget = m_splitter->widget(pane);
        // A pane has the focus if it or one of its descendants is the focus widget. With no focus
        // widget at all, the result is -1.
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            return pane;
    }
    return -1;
}

QAction* MainWindow::action(Command command) const
{
    return m_actions->action(command);
}

void MainWindow::onUpdateFrameTitle()
{
    CaptionPainter::setTitle(this, u"Quillomat"_s);
}

void MainWindow::activateNextPane(bool next)
{
    const int count = m_splitter->count();
    if (count == 0)
        return;
    const int current = paneWithFocus();
    // With two panes, the current pane 1 and next: (1 + 1) % 2 = 0. The previous direction adds
    // count - 1 instead of subtracting 1, which keeps the sum non-negative. With no pane focused,
    // next goes to 0 and previous goes to the last pane.
    int target = 0;
    if (current < 0)
        target = next ? 0 : count - 1;
    else
        target = (current + (next ? 1 : count - 1)) % count;
    QWidget* pane = m_splitter->widget(target);
    // A pane that takes no focus itself hands it to its first control that does.
    QWidget* receiver = pane;
    // A pane that accepts tab focus, or has a focus proxy, receives the focus itself.
    if (!(pane->focusPolicy() & Qt::TabFocus) && !pane->focusProxy()) {
        for (QWidget* candidate = pane->nextInFocusChain(); candidate && candidate != pane;
             candidate = candidate->nextInFocusChain()) {
            // The focus chain runs through the whole window, so widgets outside the pane are
            // skipped. If no widget qualifies, the pane itself gets the focus.
            if (!pane->isAncestorOf(candidate))
                continue;
            if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisibleTo(pane) && candidate->isEnabled()) {
                receiver = candidate;
                break;
            }
        }
    }
    // The reason tells the receiver whether the focus came forwards or backwards.
    receiver->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void MainWindow::showHelpTopics()
{
    // A missing help file is for the desktop's viewer to report.
    m_document.prompt().openWithDesktop(helpFilePath());
}

void MainWindow::showPronunciation()
{
    // Each call opens a new dialog, which deletes itself when closed.
    auto* dialog = new PronunciationDialog(m_document, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::importBook()
{
    ImportBookDialog::chooseAndOpen(m_document, this);
}

void MainWindow::installVoice()
{
    m_voiceCommands->installVoice();
}

void MainWindow::removeVoice()
{
    m_voiceCommands->removeVoice();
}

void MainWindow::getVoices()
{
    m_voiceCommands->getVoices();
}

void MainWindow::exportAudiobook()
{
    // Uses the first BookPage among the descendants. If there is none, nothing happens.
    if (BookPage* page = findChild<BookPage*>())
        page->exportAudiobook();
}

void MainWindow::exportReadAlongBook()
{
    if (BookPage* page = findChild<BookPage*>())
        page->exportReadAlongBook();
}

void MainWindow::showAbout()
{
    auto* dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

bool MainWindow::canExportAudiobook() const
{
    const BookPage* page = findChild<BookPage*>();
    // Needs a BookPage, a current book and an idle batch. Any one missing turns the command off.
    return page != nullptr && m_document.currentBook() != nullptr && !page->batchRunner().isRunning();
}

void MainWindow::restoreLibrary()
{
    m_recovery->restoreFromBackup();
}

bool MainWindow::isBatchRunning() const
{
    const BookPage* page = findChild<BookPage*>();
    return page != nullptr && page->batchRunner().isRunning();
}

bool MainWindow::canInstallVoice() const
{
    return !m_voiceCommands->isInstalling();
}

QMenu* MainWindow::createPopupMenu()
{
    return m_reBar->createContextMenu(this);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == kCaptionPaintMessage) {
        // The event type number marks this as the caption painter's request.
        const auto* request = static_cast<CaptionPaintEvent*>(event);
        m_captionPainter.drawCaption(request->record(), request->isActive(), windowTitle());
        // Returning true keeps the base class from handling the event again.
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::timerEvent(QTimerEvent* event)
{
    // Timers with any other id go to the base class.
    if (event->timerId() == m_animationTimer)
        m_animatedIcon.step(this);
    else
        QMainWindow::timerEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only on the first show, because until then the splitter does not have its final width. For a
    // splitter 1000 wide with a 5-pixel handle: 995 - 215 gives the right pane 780. qMax keeps the
    // right pane at least 1 pixel wide in a very narrow window.
    if (m_firstShow) {
        m_firstShow = false;
        const int total = m_splitter->width() - m_splitter->handleWidth();
        // Replaces the proportional sizes set in createClient with real pixel widths.
        m_splitter->setSizes({kLeftPaneWidth, qMax(1, total - kLeftPaneWidth)});
    }
}
