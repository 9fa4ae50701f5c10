#pragma once

#include "gui/shell/DialogPrompt.h"

#include <QObject>

#include <memory>

class MainWindow;
class PreferenceDialogs;
class SingleInstance;
class TerminationWatcher;
class Document;

// The application object: makes sure only one copy runs, creates the document
// and the main window, shows the window and creates the speech voice; at exit
// it tears them down in order. About and Exit are the main window's commands.
class Application final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    Application();
    ~Application() override;

    // Prepares the process and shows the main window. False: end the program at once.
    bool startUp();

    // Destroys the window and then the document (which saves the library);
    // returns `exitCode` from the message loop.
    int shutDown(int exitCode);

    // True when another copy holds the lock `name`; the message has then been shown.
    bool isAnotherInstanceRunning(const QString& name, const QString& message);

    Prompt& prompt() { return m_prompt; }
    MainWindow* mainFrame() const { return m_frame.get(); }
    Document* document() const { return m_document.get(); }

private:
    void TearDown();
    // Puts the library tree and the right-hand view into the main window and
    // gives them their first update.
    void createPanes();
    // Tells the user what went wrong in a document operation, without waiting.
    void showProblem(const QString& text);

    DialogPrompt m_prompt;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TerminationWatcher> m_terminationWatcher;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<MainWindow> m_frame;
    std::unique_ptr<PreferenceDialogs> m_preferenceDialogs;
};
