#pragma once

#include "ui/AnimatedIcon.h"
#include "ui/CaptionPainter.h"
#include "ui/CommandRoute.h"
#include "ui/CommandTarget.h"
#include "ui/DocumentCommands.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class LockIndicators;
class MainToolBar;
class ToolBarStrip;
class VoiceInstallCommands;
class Document;
class QLabel;
class QMenuBar;
class QSplitter;

// The main window: the menu bar and the toolbar on a textured strip, the
// library tree and the right-hand view side by side, the status bar, the
// animated window icon and the caption the program paints itself. Menu,
// toolbar and keyboard commands are actions carrying a command id; each
// travels the command route (active pane, document, main window, application)
// and is disabled while nothing on the route handles it or its handler says it
// cannot run now; the states are updated when what they depend on changes.
class MainWindow final : public QMainWindow, public CommandTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // The event the caption painter sends to have a caption image drawn.
    static constexpr QEvent::Type kCaptionPaintMessage = static_cast<QEvent::Type>(QEvent::User + 5);

    // Width of the left pane when the window opens.
    static constexpr int kLeftPaneWidth = 215;

    explicit MainWindow(Document& document, QWidget* parent = nullptr);
    ~MainWindow() override;

    Document& document() const { return m_document; }

    // The application's stop at the end of the command route (About, Exit).
    void setApplicationTarget(CommandTarget* application);

    // Puts the library tree and the right-hand view into the two panes; the
    // window owns them from now on. A pane that is an CommandTarget is the
    // first stop of the command route while it holds the focus.
    void setPanes(QWidget* left, QWidget* right);
    QWidget* leftPane() const;
    QWidget* rightPane() const;
    QSplitter* splitter() const { return m_splitter; }

    // The action carrying `command`, or nullptr.
    QAction* action(int command) const { return m_actions.value(command); }

    // Runs `command` through the route; false when nothing handles it or it is disabled.
    bool executeCommand(int command);

    // Enables and disables every action from the route's answers. Called when
    // something the answers depend on changes, and before a menu opens.
    void updateCommandUi();

    // Sets the caption's title again (the product name).
    void onUpdateFrameTitle();

    // Moves the keyboard focus to the next (or previous) pane.
    void activateNextPane(bool next);

    QMenuBar* mainMenuBar() const { return m_menuBar; }
    MainToolBar* toolBar() const { return m_toolBar; }
    ToolBarStrip* reBar() const { return m_reBar; }
    LockIndicators* indicators() const { return m_indicators; }
    QLabel* messagePane() const { return m_messagePane; }
    AnimatedIcon& animatedIcon() { return m_animatedIcon; }
    CaptionPainter& captionPainter() { return m_captionPainter; }
    CommandRoute& route() { return m_route; }

    bool hasCommandHandler(int command) const override;
    bool isCommandEnabled(int command) const override;
    void onCommand(int command) override;

    QMenu* createPopupMenu() override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createBands();
    void createStatusBar();
    void createClient();
    CommandTarget* activeView() const;
    int paneWithFocus() const;
    // Runs updateCommandUi once the current events are handled.
    void scheduleCommandUiUpdate();

    Document& m_document;
    DocumentCommands m_documentCommands;
    CommandTarget* m_application = nullptr;
    CommandRoute m_route;
    QHash<int, QAction*> m_actions;
    ToolBarStrip* m_reBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    MainToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_messagePane = nullptr;
    LockIndicators* m_indicators = nullptr;
    AnimatedIcon m_animatedIcon;
    int m_animationTimer = 0;
    bool m_commandUiPending = false;
    bool m_firstShow = true;
    CaptionPainter m_captionPainter;
    VoiceInstallCommands* m_voiceCommands = nullptr;
};
