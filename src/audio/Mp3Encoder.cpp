/*
 * Builds the command line for the outside MP3 encoder and runs it as a child process, waiting
 * until it exits. Program name and help address come from the TOOLS group of the profile, falling
 * back to defaults when a setting is missing or blank. The child's standard error is collected
 * while it runs, and its tail becomes the result's error text. The exit status decides the
 * outcome.
 */
#include "audio/Mp3Encoder.h"

#include "base/ProgramFiles.h"

#include <QProcess>
#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr char kToolsSection[] = "TOOLS";

// Opens the profile on each call, so a changed setting takes effect at the next lookup. A value of
// only whitespace counts as unset.
QString toolSetting(const QString& key, const QString& fallback)
{
    const std::unique_ptr<QSettings> profile = openProfile();
    profile->beginGroup(QLatin1String(kToolsSection));
    const QString value = profile->value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString Mp3Encoder::encoderProgram()
{
    return toolSetting(u"MP3_ENCODER"_s, u"lame"_s);
}

QString Mp3Encoder::helpAddress()
{
    QUrl help = QUrl::fromLocalFile(helpFilePath());
    help.setFragment(u"mp3"_s);
    return toolSetting(u"MP3_HELP"_s, help.toString());
}

QStringList Mp3Encoder::arguments(const QString& wavPath, const QString& mp3Path, const AudioTags& tags)
{
    QStringList arguments {u"-h"_s};
    if (!tags.isEmpty()) {
        // ID3v2 only: version 1 would cut titles at 30 bytes and knows no "Audiobook" genre.
        arguments << u"--id3v2-only"_s << u"--tg"_s << u"Audiobook"_s;
        if (!tags.title.isEmpty())
            arguments << u"--tt"_s << tags.title;
        if (!tags.artist.isEmpty())
            arguments << u"--ta"_s << tags.artist;
        if (!tags.album.isEmpty())
            arguments << u"--tl"_s << tags.album;
        if (tags.track > 0)
            arguments << u"--tn"_s
                      << (tags.trackCount > 0 ? u"%1/%2"_s.arg(tags.track).arg(tags.trackCount)
                                              : QString::number(tags.track));
    }
    return arguments << wavPath << mp3Path;
}

Mp3Encoder::Result Mp3Encoder::encode(
    const QString& program, const QString& wavPath, const QString& mp3Path, const AudioTags& tags)
{
    Result result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments(wavPath, mp3Path, tags));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // The encoder's progress meter is of no use here; its messages are kept for
    // the event log.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.outcome = Outcome::NotStarted;
        result.errorText = process.errorString();
        return result;
    }
    QByteArray errors;
    // Polls every 500 ms so that standard error is read while the encoder runs, keeping a
    // talkative encoder from blocking on a full pipe. Only the last 4096 bytes of each read are
    // kept.
    while (!process.waitForFinished(500)) {
        if (process.state() == QProcess::NotRunning)
            break;
        errors += process.readAllStandardError().right(4096);
    }
    errors += process.readAllStandardError();
    // Only the last 2048 bytes reach the log, decoded in the local 8-bit encoding.
    result.errorText = QString::fromLocal8Bit(errors.right(2048));
    result.exitCode = process.exitCode();
    // A crash is checked first, because the exit code carries no meaning after a crash exit.
    if (process.exitStatus() == QProcess::CrashExit)
        result.outcome = Outcome::Crashed;
    else if (process.exitCode() != 0)
        result.outcome = Outcome::Failed;
    else
        result.outcome = Outcome::Encoded;
    return result;
}
