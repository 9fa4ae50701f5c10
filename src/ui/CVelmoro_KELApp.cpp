#include "ui/CVelmoro_KELApp.h"

#include "app/CSingleInstance.h"
#include "app/CTerminationWatcher.h"
#include "library/CVelmoro_KELDoc.h"
#include "ui/CAboutDlg.h"
#include "ui/CLeftView.h"
#include "ui/CMainFrame.h"
#include "ui/CPreferenceDialogs.h"
#include "ui/CRightView.h"
#include "ui/CVelVoice.h"
#include "ui/MenuResources.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// Dialogs and the library tree share one background colour with black text.
constexpr char kDialogStyle[] = "QDialog { background-color: rgb(152, 152, 104); color: black; }";

} // namespace

CVelmoro_KELApp::CVelmoro_KELApp() = default;

CVelmoro_KELApp::~CVelmoro_KELApp()
{
    TearDown();
}

void CVelmoro_KELApp::TearDown()
{
    // The window goes first, then the document, which saves the library.
    if (m_document)
        m_document->setPreferenceDialogs(nullptr);
    m_preferenceDialogs.reset();
    m_frame.reset();
    m_document.reset();
}

bool CVelmoro_KELApp::isAnotherInstanceRunning(const QString& name, const QString& message)
{
    auto instance = std::make_unique<CSingleInstance>(name);
    if (instance->isOnlyInstance()) {
        m_instance = std::move(instance);
        return false;
    }
    m_prompt.message(message, u"Velmoro KEL"_s, PromptIcon::Error);
    return true;
}

bool CVelmoro_KELApp::startUp()
{
    if (isAnotherInstanceRunning(QLatin1String(kSingleInstanceLockName),
            u"There is already an instance of the applciation running.\nPlease use the task bar and switch to it"_s)) {
        return false;
    }

    // The session ending, or a plain kill, closes the window the ordinary way so
    // the library is saved.
    m_terminationWatcher = std::make_unique<CTerminationWatcher>();
    connect(m_terminationWatcher.get(), &CTerminationWatcher::terminationRequested, this, [this](int) {
        if (m_frame)
            m_frame->close();
        // A request that comes before the message loop runs must still end it.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    m_document = std::make_unique<CVelmoro_KELDoc>(m_prompt, std::make_unique<CVelVoice>());
    m_frame = std::make_unique<CMainFrame>(*m_document);
    m_frame->setApplicationTarget(this);
    m_preferenceDialogs = std::make_unique<CPreferenceDialogs>(*m_document, m_frame.get());
    m_document->setPreferenceDialogs(m_preferenceDialogs.get());
    createPanes();

    qApp->setStyleSheet(QLatin1String(kDialogStyle));

    m_frame->showMaximized();
    m_frame->repaint();

    // A voice that cannot be created is reported when speech is first used.
    if (IVoiceEngine* engine = m_document->voiceEngine())
        engine->createVoice();
    return true;
}

void CVelmoro_KELApp::createPanes()
{
    // The tree registers with the document first, so it rebuilds before the
    // right-hand view hears of a change.
    auto* tree = new CLeftView(*m_document);
    auto* right = new CRightView(*m_document);
    CMainFrame* frame = m_frame.get();
    tree->setCommandRoute([frame](int command) { return frame->executeCommand(command); },
        [frame](int command) { return frame->route().isEnabled(command); });
    m_frame->setPanes(tree, right);
    // The tree reads the library data file; on a first start it then posts
    // itself "New Book" and "New Chapter".
    tree->onInitialUpdate();
    right->onInitialUpdate();
}

bool CVelmoro_KELApp::hasCommandHandler(int command) const
{
    return command == FrameCommand::AppAbout || command == FrameCommand::AppExit;
}

void CVelmoro_KELApp::onCommand(int command)
{
    if (command == FrameCommand::AppAbout) {
        onAppAbout();
    } else if (command == FrameCommand::AppExit) {
        if (m_frame)
            m_frame->close();
    }
}

void CVelmoro_KELApp::onAppAbout()
{
    CAboutDlg dialog(m_frame.get());
    dialog.exec();
}

int CVelmoro_KELApp::shutDown(int exitCode)
{
    TearDown();
    m_terminationWatcher.reset();
    m_instance.reset();
    return exitCode;
}
