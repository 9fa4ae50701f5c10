/*
 * Runs one task of a render directory. The index comes from the argument or a scheduler variable
 * and must be a whole number from 0. RenderTaskRunner does the work; its message goes to standard
 * output on success and into the error line on failure.
 */
#include "cli/RenderTaskCommand.h"

#include "speech/RenderTaskRunner.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The task's index: the argument, else the array index a scheduler gives.
std::optional<QString> indexText(const QStringList& positional)
{
    if (positional.size() > 1)
        return positional[1];
    // The explicit argument wins, and SLURM's variable is checked first. A variable that is set
    // but empty gives an empty text, which is refused as not a number.
    for (const char* variable : {"SLURM_ARRAY_TASK_ID", "JOB_COMPLETION_INDEX"}) {
        if (qEnvironmentVariableIsSet(variable))
            return qEnvironmentVariable(variable);
    }
    return std::nullopt;
}

} // namespace

int RenderTaskCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QStringList positional = arguments.mid(1);
    // Only DIR or DIR INDEX is accepted; no arguments, or three or more, print the usage.
    const std::optional<QString> text
        = positional.isEmpty() || positional.size() > 2 ? std::nullopt : indexText(positional);
    if (!text) {
        err << QCoreApplication::translate("RenderTaskCommand",
            "Usage: quillomat-cli render-task DIR [INDEX]\n"
            "Without INDEX the task is SLURM_ARRAY_TASK_ID's, else JOB_COMPLETION_INDEX's.")
            << '\n';
        return 1;
    }
    bool ok = false;
    // The text is trimmed, so " 3\n" from a variable reads as 3, while "2.5" or "-1" is refused.
    const int index = text->trimmed().toInt(&ok);
    if (!ok || index < 0) {
        err << QCoreApplication::translate(
            "RenderTaskCommand", "The task index must be a whole number from 0, not \"%1\".")
                   .arg(*text)
            << '\n';
        return 1;
    }
    QString message;
    const RenderTaskRunner::Outcome outcome = RenderTaskRunner::run(positional.front(), index, message);
    if (outcome == RenderTaskRunner::Outcome::Failed) {
        err << QCoreApplication::translate("RenderTaskCommand", "Task %1 failed: %2")
                   .arg(QString::number(index), message)
            << '\n';
        return 1;
    }
    out << message << '\n';
    return 0;
}
