/*
 * Runs an outside tool through a QProcess until it ends or the caller's stop is requested, passing
 * its standard output on as it arrives, and turns what it printed into short reasons for messages.
 */
#include "audio/ToolProcess.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPollMs = 100;

} // namespace

ToolProcess::Outcome ToolProcess::run(
    QProcess& process, const std::stop_token& stop, const std::function<void(const QByteArray&)>& onOutput)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return Outcome::NotStarted;
    while (!process.waitForFinished(kPollMs)) {
        // waitForFinished also returns false when the process is not running, which this check
        // tells apart from a timeout.
        if (process.state() == QProcess::NotRunning)
            break;
        if (onOutput)
            onOutput(process.readAllStandardOutput());
        if (stop.stop_requested()) {
            process.kill();
            process.waitForFinished(-1);
            return Outcome::Cancelled;
        }
    }
    // Output written after the last poll is read only here.
    if (onOutput)
        onOutput(process.readAllStandardOutput());
    return Outcome::Finished;
}

bool ToolProcess::succeeded(const QProcess& process)
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString ToolProcess::fileArgument(const QString& path)
{
    return u"file:"_s + QFileInfo(path).absoluteFilePath();
}

QString ToolProcess::lastLine(const QByteArray& bytes)
{
    // Trimming first drops the final newline, so for "warn\nerror: x\n" the result is "error: x".
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.back()).trimmed();
}

QString ToolProcess::reasonSuffix(const QString& reason)
{
    return reason.isEmpty() ? u"."_s : u": "_s + reason;
}
