#pragma once

#include "ui/CQtPrompt.h"
#include "ui/ICommandTarget.h"

#include <QObject>

#include <memory>

class CMainFrame;
class CPreferenceDialogs;
class CSingleInstance;
class CTerminationWatcher;
class CVelmoro_KELDoc;

// The application object: makes sure only one copy runs, creates the document
// and the main window, shows the window and creates the speech voice; at exit
// it tears them down in order.
class CVelmoro_KELApp final : public QObject, public ICommandTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CVelmoro_KELApp)

public:
    CVelmoro_KELApp();
    ~CVelmoro_KELApp() override;

    // Prepares the process and shows the main window. False: end the program at once.
    bool startUp();

    // Destroys the window and then the document (which saves the library);
    // returns `exitCode` from the message loop.
    int shutDown(int exitCode);

    // True when another copy holds the lock `name`; the message has then been shown.
    bool isAnotherInstanceRunning(const QString& name, const QString& message);

    // The application's commands: About (shows the About box) and Exit.
    bool hasCommandHandler(int command) const override;
    void onCommand(int command) override;

    // Shows the About box and returns when it is closed.
    void onAppAbout();

    IPrompt& prompt() { return m_prompt; }
    CMainFrame* mainFrame() const { return m_frame.get(); }
    CVelmoro_KELDoc* document() const { return m_document.get(); }

private:
    void TearDown();
    // Puts the library tree and the right-hand view into the main window and
    // gives them their first update.
    void createPanes();

    CQtPrompt m_prompt;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CTerminationWatcher> m_terminationWatcher;
    std::unique_ptr<CVelmoro_KELDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CPreferenceDialogs> m_preferenceDialogs;
};
