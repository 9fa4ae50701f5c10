#include "gui/shell/Application.h"

#include "base/SingleInstance.h"
#include "base/TerminationWatcher.h"
#include "gui/dialogs/PreferenceDialogs.h"
#include "gui/library/LibraryRecovery.h"
#include "gui/library/LibraryTree.h"
#include "gui/library/PageView.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"
#include "library/Document.h"
#include "render/VoiceEngine.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Dialogs and the library tree share one background colour with black text.
constexpr char kDialogStyle[] = "QDialog { background-color: rgb(152, 152, 104); color: black; }";

} // namespace

Application::Application() = default;

Application::~Application()
{
    TearDown();
}

void Application::TearDown()
{
    // The window goes first, then the document, which saves the library.
    if (m_document)
        m_document->setPreferenceDialogs(nullptr);
    m_preferenceDialogs.reset();
    m_frame.reset();
    m_document.reset();
}

bool Application::isAnotherInstanceRunning(const QString& name, const QString& message)
{
    auto instance = std::make_unique<SingleInstance>(name);
    if (instance->isOnlyInstance()) {
        m_instance = std::move(instance);
        return false;
    }
    m_prompt.message(message, u"Velmoro KEL"_s, PromptIcon::Error);
    return true;
}

bool Application::startUp()
{
    if (isAnotherInstanceRunning(QLatin1String(kSingleInstanceLockName),
            tr("There is already an instance of the applciation running.\nPlease use the task bar and switch to it"))) {
        return false;
    }

    // The session ending, or a plain kill, closes the window the ordinary way so
    // the library is saved.
    m_terminationWatcher = std::make_unique<TerminationWatcher>();
    connect(m_terminationWatcher.get(), &TerminationWatcher::terminationRequested, this, [this](int) {
        if (m_frame)
            m_frame->close();
        // A request that comes before the message loop runs must still end it.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    m_document = std::make_unique<Document>(m_prompt, std::make_unique<VoiceEngine>());
    // What goes wrong in the document's operations is told without waiting
    // for the OK: the operation has already returned.
    connect(m_document.get(), &Document::problemOccurred, this, &Application::showProblem);
    // A backup of the library as it was when the session began.
    m_document->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    m_frame = std::make_unique<MainWindow>(*m_document);
    m_preferenceDialogs = std::make_unique<PreferenceDialogs>(*m_document, m_frame.get());
    m_document->setPreferenceDialogs(m_preferenceDialogs.get());
    createPanes();

    qApp->setStyleSheet(QLatin1String(kDialogStyle));

    m_frame->showMaximized();
    m_frame->repaint();
    m_frame->libraryRecovery().checkAfterRead();
    for (const QString& problem : m_document->takeStartupProblems())
        showProblem(problem);

    // A voice that cannot be created is reported when speech is first used.
    if (AbstractVoiceEngine* engine = m_document->voiceEngine())
        engine->createVoice();
    return true;
}

void Application::createPanes()
{
    // The tree registers with the document first, so it rebuilds before the
    // right-hand view hears of a change.
    auto* tree = new LibraryTree(*m_document);
    auto* right = new PageView(*m_document);
    // Its context menu offers the window's own library commands.
    tree->setContextActions(m_frame->mainActions().contextMenuActions());
    m_frame->setPanes(tree, right);
    // The tree reads the library data file; on a first start it then posts
    // itself "New Book" and "New Chapter".
    tree->onInitialUpdate();
    right->onInitialUpdate();
}

int Application::shutDown(int exitCode)
{
    TearDown();
    m_terminationWatcher.reset();
    m_instance.reset();
    return exitCode;
}

void Application::showProblem(const QString& text)
{
    if (qEnvironmentVariable("QUILLOMAT_NONINTERACTIVE") == u"1"_s) {
        std::fprintf(stderr, "Quillomat: %s\n", qPrintable(text));
        std::fflush(stderr);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, u"Quillomat"_s, text, QMessageBox::Ok, m_frame.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
