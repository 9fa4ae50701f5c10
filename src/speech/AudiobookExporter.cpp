/*
 * Builds one AAC audiobook from chapter audio files with ffmpeg. ffprobe measures each chapter
 * first; the lengths give an ffmetadata chapter list and the progress scale. A single ffmpeg run
 * then resamples, pads or trims and joins the chapters, adds the metadata and an optional cover,
 * and writes a hidden temporary file in the target's folder. Progress comes from ffmpeg's
 * -progress lines; the stop token is checked between steps and while the processes run. Only after
 * success is the file given ordinary permissions and renamed over the target.
 */
#include "speech/AudiobookExporter.h"

#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <memory>

#include <cstdio>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Interval at which a running tool's output is passed on and the stop token is checked.
constexpr int kPollMs = 100;

// The process's umask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask()
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            bool ok = false;
            // The value is octal: a line "Umask:\t0027" gives 027; when no line parses, 022 is
            // used.
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                return mode_t(mask);
        }
    }
    return 022;
}

QString toolSetting(const QString& key, const QString& fallback)
{
    const std::unique_ptr<QSettings> profile = openProfile();
    profile->beginGroup(u"TOOLS"_s);
    // A blank setting falls back to the default program name.
    const QString value = profile->value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

// ffmpeg reads "proto:..." as a protocol; a local path is always given as a
// file: address, so that a chapter named "http:x.wav" stays a file.
QString fileInput(const QString& path)
{
    // The path is made absolute so that relative paths do not depend on ffmpeg's working
    // directory.
    return u"file:"_s + QFileInfo(path).absoluteFilePath();
}

// Starts `process` and waits for it, killing it when `stop` is requested.
// `onOutput` sees what it prints on its standard output as it comes.
enum class RunOutcome { Finished, NotStarted, Cancelled };
RunOutcome runProcess(QProcess& process, const std::stop_token& stop, const std::function<void(QByteArray)>& onOutput)
{
    // The tool gets no input, so it can never wait on a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // -1 waits without a time limit; a program that cannot start yields NotStarted.
    if (!process.waitForStarted(-1))
        return RunOutcome::NotStarted;
    while (!process.waitForFinished(kPollMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (onOutput)
            onOutput(process.readAllStandardOutput());
        // The process is killed and then waited for, so it has ended when Cancelled is returned.
        if (stop.stop_requested()) {
            process.kill();
            process.waitForFinished(-1);
            return RunOutcome::Cancelled;
        }
    }
    // Output written between the last poll and the exit is delivered here.
    if (onOutput)
        onOutput(process.readAllStandardOutput());
    return RunOutcome::Finished;
}

QString tail(const QByteArray& bytes)
{
    // Only the last non-blank line of the error output is kept, for example "x.wav: Invalid data"
    // from several lines of output.
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.back()).trimmed();
}

bool copiesAsIs(const QString& picture)
{
    // JPEG and PNG pictures are copied unchanged; other formats are re-encoded as MJPEG.
    const QString suffix = QFileInfo(picture).suffix().toLower();
    return suffix == u"jpg"_s || suffix == u"jpeg"_s || suffix == u"png"_s;
}

QString toolMissingMessage(const QString& program)
{
    return QCoreApplication::translate("AudiobookExporter",
        "The audiobook encoder %1 is not found in path. Please install it (Debian package \"ffmpeg\").")
        .arg(program);
}

} // namespace

QString AudiobookExporter::ffmpegProgram()
{
    return toolSetting(u"FFMPEG"_s, u"ffmpeg"_s);
}

QString AudiobookExporter::ffprobeProgram()
{
    return toolSetting(u"FFPROBE"_s, u"ffprobe"_s);
}

AudiobookExporter::Probe AudiobookExporter::probe(const QString& ffprobe, const QString& file, QString* error)
{
    Probe result;
    QProcess process;
    process.setProgram(ffprobe);
    // The command asks for the container's duration and for the first audio stream's rate and
    // channels, as key=value lines.
    process.setArguments({u"-v"_s, u"error"_s, u"-select_streams"_s, u"a:0"_s, u"-show_entries"_s,
        u"format=duration:stream=sample_rate,channels"_s, u"-of"_s, u"default=noprint_wrappers=1"_s, fileInput(file)});
    // A default stop token never requests a stop, so the probe always runs to its end.
    if (runProcess(process, {}, {}) == RunOutcome::NotStarted) {
        if (error)
            *error = toolMissingMessage(ffprobe);
        return result;
    }
    const QByteArray output = process.readAllStandardOutput();
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        bool ok = false;
        if (key == "duration") {
            const double seconds = value.toDouble(&ok);
            if (ok && std::isfinite(seconds) && seconds >= 0)
                result.duration = seconds;
        } else if (key == "sample_rate") {
            // toInt gives 0 for a bad value, and the checks below reject that.
            result.sampleRate = value.toInt();
        } else if (key == "channels") {
            result.channels = value.toInt();
        }
    }
    // A duration of −1 marks failure; callers test duration < 0 and not the error text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || result.sampleRate <= 0
        || result.channels <= 0) {
        result.duration = -1.0;
        if (error) {
            const QString why = tail(process.readAllStandardError());
            *error = QCoreApplication::translate("AudiobookExporter", "The audio file %1 cannot be read%2")
                         .arg(QDir::toNativeSeparators(file), why.isEmpty() ? u"."_s : u": "_s + why);
        }
    }
    return result;
}

QString AudiobookExporter::escapeMetadata(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        // These characters are special in ffmetadata files: "a=b" becomes "a\=b"; a carriage
        // return is dropped.
        if (c == u'=' || c == u';' || c == u'#' || c == u'\\' || c == u'\n')
            escaped += u'\\';
        if (c == u'\r')
            continue;
        escaped += c;
    }
    return escaped;
}

QString AudiobookExporter::metadataText(const AudiobookParams& params, const std::vector<double>& durations)
{
    // This header line is what makes ffmpeg read the file as ffmetadata.
    QString text = u";FFMETADATA1\n"_s;
    const QString title = escapeMetadata(params.title);
    const QString author = escapeMetadata(params.author);
    text += u"title="_s + title + u"\nalbum="_s + title + u"\nartist="_s + author + u"\nalbum_artist="_s + author
        + u"\ngenre=Audiobook\n"_s;
    qint64 start = 0;
    double elapsed = 0.0;
    for (size_t i = 0; i < durations.size(); ++i) {
        elapsed += durations[i];
        // The ends come from the running sum, so rounding never adds up.
        const qint64 end = std::llround(elapsed * 1000.0);
        // Durations without a matching chapter get an empty title.
        const QString chapterTitle = i < params.chapters.size() ? params.chapters[i].title : QString();
        text += u"\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n"_s.arg(start).arg(end).arg(
            escapeMetadata(chapterTitle));
        start = end;
    }
    return text;
}

AudiobookResult AudiobookExporter::exportBook(const AudiobookParams& params, const Progress& progress)
{
    AudiobookResult result;
    // Reports stop once a stop is requested, and are clamped to 0..100.
    const auto report = [&](int percent) {
        if (progress && !params.stop.stop_requested())
            progress(std::clamp(percent, 0, 100));
    };
    // Returns a copy of result carrying the outcome and message.
    const auto fail = [&](AudiobookResult::Outcome outcome, const QString& message) {
        result.outcome = outcome;
        result.message = message;
        return result;
    };
    if (params.chapters.empty())
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "The book has no chapters."));
    if (!params.coverImage.isEmpty() && !QFileInfo(params.coverImage).isFile())
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "The cover picture %1 does not exist.")
                .arg(QDir::toNativeSeparators(params.coverImage)));

    // The lengths first: they place the chapter marks and measure progress.
    std::vector<double> durations;
    int sampleRate = 0;
    int channels = 1;
    const int count = int(params.chapters.size());
    for (int i = 0; i < count; ++i) {
        if (params.stop.stop_requested())
            return fail(AudiobookResult::Outcome::Cancelled, QString());
        const QString& file = params.chapters[size_t(i)].audioFile;
        if (!QFileInfo(file).isFile())
            return fail(AudiobookResult::Outcome::Failed,
                QCoreApplication::translate("AudiobookExporter", "The audio file %1 of chapter \"%2\" does not exist.")
                    .arg(QDir::toNativeSeparators(file), params.chapters[size_t(i)].title));
        QString error;
        const Probe probed = probe(params.ffprobe, file, &error);
        if (probed.duration < 0) {
            // ToolMissing only when ffprobe did not start at all: the rate is still 0 and the
            // error begins with the tool message.
            const bool missing = probed.sampleRate == 0 && error.startsWith(toolMissingMessage(params.ffprobe));
            return fail(missing ? AudiobookResult::Outcome::ToolMissing : AudiobookResult::Outcome::Failed, error);
        }
        durations.push_back(probed.duration);
        // The output uses the highest rate and channel count found, with channels capped at two.
        sampleRate = std::max(sampleRate, probed.sampleRate);
        channels = std::max(channels, std::min(probed.channels, 2));
        // Probing fills the first 5%: with 4 chapters, the reports are 1, 2, 3 and 5.
        report(5 * (i + 1) / count);
    }
    // AAC goes up to 48 kHz; spoken audio gains nothing from more.
    sampleRate = std::clamp(sampleRate, 8000, 48000);
    double total = 0.0;
    for (const double d : durations)
        total += d;

    // The metadata file is removed when this object goes out of scope; close() keeps it on disk so
    // ffmpeg can read it.
    QTemporaryFile metadata(QDir::tempPath() + u"/quillomat-chapters-XXXXXX.txt"_s);
    if (!metadata.open() || metadata.write(metadataText(params, durations).toUtf8()) < 0 || !metadata.flush())
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "A temporary file could not be written."));
    metadata.close();

    const QFileInfo target(params.outFile);
    // The file is hidden (leading dot) and in the target's folder, so the final rename stays on
    // one file system.
    QTemporaryFile output(target.absolutePath() + u"/."_s + target.completeBaseName() + u"-XXXXXX.part"_s);
    if (!output.open())
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "The folder %1 cannot be written.")
                .arg(QDir::toNativeSeparators(target.absolutePath())));
    // Closing keeps the reserved name; ffmpeg overwrites it because of -y.
    output.close();

    // -progress pipe:1 writes key=value progress lines to standard output, which the callback
    // reads.
    QStringList arguments {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-nostats"_s, u"-progress"_s,
        u"pipe:1"_s, u"-y"_s};
    for (const AudiobookChapter& chapter : params.chapters)
        arguments << u"-i"_s << fileInput(chapter.audioFile);
    // Input numbers: the chapters are 0..count−1, the metadata is count, and the cover is count+1.
    arguments << u"-f"_s << u"ffmetadata"_s << u"-i"_s << fileInput(metadata.fileName());
    if (!params.coverImage.isEmpty())
        arguments << u"-i"_s << fileInput(params.coverImage);
    // Each chapter in one common format, cut or padded to its probed length.
    const QString layout = channels == 1 ? u"mono"_s : u"stereo"_s;
    QString graph;
    QString joined;
    for (int i = 0; i < count; ++i) {
        // Example: 2.5 s at 44100 Hz gives 110250 samples; apad then atrim make each chapter
        // exactly its probed length, so the chapter marks line up.
        const qint64 samples = std::llround(durations[size_t(i)] * sampleRate);
        graph
            += u"[%1:a]aresample=%2,aformat=sample_fmts=fltp:channel_layouts=%3,apad,atrim=end_sample=%4[a%1];"_s.arg(i)
                   .arg(sampleRate)
                   .arg(layout)
                   .arg(samples);
        joined += u"[a%1]"_s.arg(i);
    }
    graph += joined + u"concat=n=%1:v=0:a=1[book]"_s.arg(count);
    arguments << u"-filter_complex"_s << graph << u"-map"_s << u"[book]"_s;
    // Tags and chapter marks come from the ffmetadata input, number count.
    arguments << u"-map_metadata"_s << QString::number(count) << u"-map_chapters"_s << QString::number(count);
    // The bit rate depends on the channels: 64k for mono and 96k for stereo.
    arguments << u"-c:a"_s << u"aac"_s << u"-b:a"_s << (channels == 1 ? u"64k"_s : u"96k"_s);
    if (!params.coverImage.isEmpty()) {
        arguments << u"-map"_s << u"%1:v:0"_s.arg(count + 1) << u"-c:v"_s
                  << (copiesAsIs(params.coverImage) ? u"copy"_s : u"mjpeg"_s) << u"-disposition:v:0"_s
                  << u"attached_pic"_s;
    }
    // +faststart moves the index to the front of the file; the ipod muxer writes an MP4 audio
    // container.
    arguments << u"-movflags"_s << u"+faststart"_s << u"-f"_s << u"ipod"_s << fileInput(output.fileName());

    QProcess process;
    process.setProgram(params.ffmpeg);
    process.setArguments(arguments);
    QByteArray pending;
    // At least 1, so the progress division never divides by zero.
    const qint64 totalUs = std::max<qint64>(1, std::llround(total * 1e6));
    // Output arrives in arbitrary chunks; a partial line waits in pending until its line break.
    const RunOutcome ran = runProcess(process, params.stop, [&](const QByteArray& bytes) {
        pending += bytes;
        qsizetype newline = 0;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (line.startsWith("out_time_us=")) {
                const qint64 us = line.mid(12).toLongLong();
                // Progress maps to 5..99: with 100 s in total, out_time_us=50000000 gives 5 + 47 =
                // 52; 100 is reported only at the end.
                report(5 + int(std::min<qint64>(94, us * 94 / totalUs)));
            }
        }
    });
    switch (ran) {
    case RunOutcome::NotStarted:
        return fail(AudiobookResult::Outcome::ToolMissing, toolMissingMessage(params.ffmpeg));
    case RunOutcome::Cancelled:
        return fail(AudiobookResult::Outcome::Cancelled, QString());
    case RunOutcome::Finished:
        break;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = tail(process.readAllStandardError());
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "The audiobook could not be created%1")
                .arg(why.isEmpty() ? u"."_s : u": "_s + why));
    }
    // A stop requested after ffmpeg finished still cancels, and the temporary file is then
    // removed.
    if (params.stop.stop_requested())
        return fail(AudiobookResult::Outcome::Cancelled, QString());
    // QTemporaryFile makes its file private; the audiobook is an ordinary file,
    // readable as the user's umask allows.
    ::chmod(QFile::encodeName(output.fileName()).constData(), 0666 & ~currentUmask());
    // The finished file takes the target's place in one step.
    if (::rename(
            QFile::encodeName(output.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return fail(AudiobookResult::Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "File Write Error: Could not access %1")
                .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    // Only now is the renamed file kept when output is destroyed.
    output.setAutoRemove(false);

    result.outcome = AudiobookResult::Outcome::Exported;
    // Chapter starts are running sums: durations 3 and 4 give starts 0 and 3.
    double start = 0.0;
    for (const double d : durations) {
        result.chapterStarts.push_back(start);
        start += d;
    }
    result.duration = total;
    report(100);
    return result;
}
