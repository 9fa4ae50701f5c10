/*
 * Picks an editor program, starts it with an argument list on the file, and keeps a modal notice
 * up until the process ends. editorProgram and arguments share kKnownEditors: one picks the
 * program, the other adds that editor's wait option. Only the process's finished signal quits
 * run's local event loop, while eventFilter stops the notice from being closed.
 */
#include "ui/ExternalEditor.h"

#include "app/ProgramFiles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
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

// Read from group TOOLS, key TEXT_EDITOR; a value of only spaces counts as unset after trimming.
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
    // The table's order is the order of preference: the first program findExecutable locates on
    // PATH wins.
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
    // Only the file name is compared, so a configured full path such as /usr/bin/kate still gets
    // --block; an unknown editor gets just the file.
    const QString name = QFileInfo(program).fileName();
    for (const KnownEditor& editor : kKnownEditors) {
        if (name == QLatin1String(editor.program) && editor.waitOption[0] != '\0')
            arguments.append(QLatin1String(editor.waitOption));
    }
    if (!file.isEmpty())
        arguments.append(file);
    return arguments;
}

ExternalEditor::Outcome ExternalEditor::run(const QString& file)
{
    m_program = editorProgram();
    if (m_program.isEmpty())
        return Outcome::NotStarted;

    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments(m_program, file));
    // With every standard stream on the null device the editor cannot wait on input or fill a pipe
    // that nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // -1 waits without a time limit; a program that fails to start still leaves m_program set.
    if (!process.waitForStarted(-1))
        return Outcome::NotStarted;

    // The notice blocks input to every other window while the event loop goes
    // on painting them; neither Escape nor its close button ends the wait.
    QDialog notice(m_window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    notice.setObjectName(u"ExternalEditorNotice"_s);
    notice.setWindowTitle(tr("Use External editor"));
    notice.setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(
        tr("The text file is open in %1.\nClose the editor to go on.").arg(QFileInfo(m_program).fileName()), &notice);
    auto* layout = new QVBoxLayout(&notice);
    layout->addWidget(text);
    notice.installEventFilter(this);

    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The editor may already have ended, and finished would then never arrive, so the loop runs
    // only while it is still running.
    if (process.state() != QProcess::NotRunning) {
        notice.show();
        loop.exec();
    }
    notice.removeEventFilter(this);
    notice.hide();
    return Outcome::Closed;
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
