#pragma once

#include "gui/shell/AnimatedIcon.h"
#include "gui/shell/CaptionPainter.h"
#include "gui/shell/MenuResources.h"

#include <QMainWindow>

class LibraryRecovery;
class LockIndicators;
class MainActions;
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
// toolbar and keyboard commands are the actions of MainActions, which run the
// document's slots or the window's own below and follow what their states
// depend on.
class MainWindow final : public QMainWindow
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

    // Puts the library tree and the right-hand view into the two panes; the
    // window owns them from now on. The Book page's batch (when a pane holds
    // it) keeps Export Audiobook off while it runs.
    void setPanes(QWidget* left, QWidget* right);
    QWidget* leftPane() const;
    QWidget* rightPane() const;
    QSplitter* splitter() const { return m_splitter; }

    // Every command of the window, and the action of one.
    MainActions& mainActions() const { return *m_actions; }
    QAction* action(Command command) const;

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
    VoiceInstallCommands& voiceCommands() const { return *m_voiceCommands; }

    // The window's commands.
    void showHelpTopics();
    // Modeless: the rules are read again each time a page speaks.
    void showPronunciation();
    void importBook();
    void installVoice();
    void removeVoice();
    void getVoices();
    // The Book page asks for the file and runs the export.
    void exportAudiobook();
    void exportReadAlongBook();
    void showAbout();
    void restoreLibrary();
    // Tells about a library file that was not read completely, or offers the
    // ways out when it could not be read; after the first read.
    LibraryRecovery& libraryRecovery() const { return *m_recovery; }

    // Whether the commands that depend on the window can run now.
    bool canExportAudiobook() const;
    bool canInstallVoice() const;
    // True while the Book page's batch runs.
    bool isBatchRunning() const;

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
    int paneWithFocus() const;

    Document& m_document;
    VoiceInstallCommands* m_voiceCommands = nullptr;
    LibraryRecovery* m_recovery = nullptr;
    MainActions* m_actions = nullptr;
    ToolBarStrip* m_reBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    MainToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_messagePane = nullptr;
    LockIndicators* m_indicators = nullptr;
    AnimatedIcon m_animatedIcon;
    int m_animationTimer = 0;
    bool m_firstShow = true;
    CaptionPainter m_captionPainter;
};
