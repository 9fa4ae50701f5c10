#include "cli/commands/RenderTaskCommand.h"

#include "farm/RenderTaskRunner.h"

#include <QCoreApplication>
#include <QTextStream>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The tasks' indexes: the arguments, else the array index a scheduler gives.
QStringList indexTexts(const QStringList& positional)
{
    if (positional.size() > 1)
        return positional.mid(1);
    for (const char* variable : {"SLURM_ARRAY_TASK_ID", "JOB_COMPLETION_INDEX"}) {
        if (qEnvironmentVariableIsSet(variable))
            return {qEnvironmentVariable(variable)};
    }
    return {};
}

} // namespace

int RenderTaskCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QStringList positional = arguments.mid(1);
    const QStringList texts = positional.isEmpty() ? QStringList() : indexTexts(positional);
    if (texts.isEmpty()) {
        err << QCoreApplication::translate("RenderTaskCommand",
            "Usage: quillomat-cli render-task DIR [INDEX...]\n"
            "Without INDEX the task is SLURM_ARRAY_TASK_ID's, else JOB_COMPLETION_INDEX's.")
            << '\n';
        return 1;
    }
    // Every index is checked before any task runs: a typing error renders nothing.
    std::vector<int> indexes;
    for (const QString& text : texts) {
        bool ok = false;
        const int index = text.trimmed().toInt(&ok);
        if (!ok || index < 0) {
            err << QCoreApplication::translate(
                "RenderTaskCommand", "The task index must be a whole number from 0, not \"%1\".")
                       .arg(text)
                << '\n';
            return 1;
        }
        indexes.push_back(index);
    }
    // One after another in this process: a scheduler that hands a job several
    // tasks spares a start of the program for each.
    int status = 0;
    for (const int index : indexes) {
        QString message;
        if (RenderTaskRunner::run(positional.front(), index, message) == RenderTaskRunner::Outcome::Failed) {
            err << QCoreApplication::translate("RenderTaskCommand", "Task %1 failed: %2")
                       .arg(QString::number(index), message)
                << '\n';
            status = 1;
            continue;
        }
        out << message << '\n';
        out.flush();
    }
    return status;
}
