#include "gui/library/ExternalEditor.h"

#include "base/ProgramFiles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr char kEditorKey[] = "TOOLS/TEXT_EDITOR";

struct KnownEditor
{
    const char* program;
    const char* waitOption; // keeps the started process until the file is closed; empty when it always does
};

// Graphical editors that edit the file named on their command line and whose
// process (with the option given) ends when the user closes it.
const std::array<KnownEditor, 7> kKnownEditors {{
    {"gnome-text-editor", "--standalone"},
    {"gedit", "--wait"},
    {"kate", "--block"},
    {"kwrite", ""},
    {"mousepad", "--disable-server"},
    {"featherpad", "--standalone"},
    {"leafpad", ""},
}};

} // namespace

ExternalEditor::ExternalEditor(QWidget* window)
    : m_window(window)
{
}

ExternalEditor::~ExternalEditor() = default;

QString ExternalEditor::editorProgram()
{
    const QString configured = openProfile()->value(QLatin1String(kEditorKey)).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    for (const KnownEditor& editor : kKnownEditors) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(editor.program));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList ExternalEditor::arguments(const QString& program, const QString& file)
{
    QStringList arguments;
    const QString name = QFileInfo(program).fileName();
    for (const KnownEditor& editor : kKnownEditors) {
        if (name == QLatin1String(editor.program) && editor.waitOption[0] != '\0')
            arguments.append(QLatin1String(editor.waitOption));
    }
    if (!file.isEmpty())
        arguments.append(file);
    return arguments;
}

void ExternalEditor::start(const QString& file)
{
    m_program = editorProgram();
    if (m_program.isEmpty())
        return end(Outcome::NotStarted);

    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    m_process->setArguments(arguments(m_program, file));
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, [this] { end(Outcome::Closed); });
    m_process->start();
    if (!m_process->waitForStarted(-1))
        return end(Outcome::NotStarted);
    if (m_ended)
        return;

    // The notice blocks input to every other window while the event loop goes
    // on painting them; neither Escape nor its close button ends the wait.
    m_notice = new QDialog(m_window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_notice->setObjectName(u"ExternalEditorNotice"_s);
    m_notice->setWindowTitle(tr("Use External editor"));
    m_notice->setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(
        tr("The text file is open in %1.\nClose the editor to go on.").arg(QFileInfo(m_program).fileName()), m_notice);
    auto* layout = new QVBoxLayout(m_notice);
    layout->addWidget(text);
    m_notice->installEventFilter(this);
    if (m_process->state() != QProcess::NotRunning)
        m_notice->show();
}

void ExternalEditor::end(Outcome outcome)
{
    // Once only: a process that could not start may report its end too.
    m_ended = true;
    if (m_process != nullptr)
        disconnect(m_process, nullptr, this, nullptr);
    if (m_notice) {
        m_notice->removeEventFilter(this);
        m_notice->hide();
        m_notice->deleteLater();
    }
    emit finished(outcome);
    deleteLater();
}

bool ExternalEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    return QObject::eventFilter(watched, event);
}
