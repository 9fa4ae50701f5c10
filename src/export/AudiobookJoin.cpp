/*
 * Carries out the join step of the audiobook export. It links each encoded chapter into the work
 * folder and writes an ffconcat list and an ffmetadata file there. It then runs ffmpeg once to
 * stream-copy the chapters into the output, adding tags, chapter marks and the optional cover.
 * concatList turns the chapters' sample spans into per-file durations, and join turns ffmpeg's
 * progress lines into a fraction done. The output is committed only after ffmpeg succeeded and no
 * stop was requested.
 */
#include "export/AudiobookJoin.h"

#include "audio/ToolOutputFile.h"
#include "audio/ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AudiobookResult::Outcome;

// Fills only outcome and message; chapterStarts, duration and encoded keep their defaults.
AudiobookResult outcome(Outcome outcome, const QString& message)
{
    AudiobookResult result;
    result.outcome = outcome;
    result.message = message;
    return result;
}

// Judges by the file suffix alone, ignoring case: "photo.JPG" is copied into the M4B, while a
// ".webp" is re-encoded to MJPEG by join.
bool copiesAsIs(const QString& picture)
{
    const QString suffix = QFileInfo(picture).suffix().toLower();
    return suffix == u"jpg"_s || suffix == u"jpeg"_s || suffix == u"png"_s;
}

} // namespace

QString AudiobookJoin::concatList(const std::vector<QString>& names, const std::vector<qint64>& spans, int sampleRate)
{
    QString list = u"ffconcat version 1.0\n"_s;
    qint64 samples = 0;
    qint64 previousUs = 0;
    for (size_t i = 0; i < names.size() && i < spans.size(); ++i) {
        samples += spans[i];
        // Each end time is rounded from the running sample count, not from each span alone, so
        // rounding errors never add up. At 48000 Hz, two spans of 1000 samples end at 20833 us and
        // 41667 us, giving durations of 20833 and 20834.
        const qint64 us = (samples * 1000000 + sampleRate / 2) / sampleRate;
        list += u"file %1\nduration %2us\n"_s.arg(names[i]).arg(us - previousUs);
        previousUs = us;
    }
    return list;
}

AudiobookResult AudiobookJoin::join(const AudiobookParams& params, const std::vector<Part>& parts,
    const std::vector<double>& durations, int sampleRate, const QString& folder,
    const std::function<void(double)>& progress)
{
    const auto failed = [](const QString& message) {
        return outcome(Outcome::Failed, message);
    };
    const QString writeError
        = QCoreApplication::translate("AudiobookExporter", "A temporary file could not be written.");
    std::vector<QString> names;
    std::vector<qint64> spans;
    for (size_t i = 0; i < parts.size(); ++i) {
        names.push_back(u"chapter-%1-link.m4a"_s.arg(i));
        spans.push_back(parts[i].span);
        // QFile::link does not overwrite an existing entry, so a link left in the folder by an
        // earlier join makes this fail.
        if (!QFile::link(parts[i].encodedFile, QDir(folder).filePath(names.back())))
            return failed(writeError);
    }
    const QString listPath = QDir(folder).filePath(u"chapters.ffconcat"_s);
    const QString metadataPath = QDir(folder).filePath(u"chapters.txt"_s);
    QFile list(listPath);
    QFile metadata(metadataPath);
    // Any failed open, write or flush stops here; on that return both files are closed by their
    // destructors.
    if (!list.open(QIODevice::WriteOnly) || list.write(concatList(names, spans, sampleRate).toUtf8()) < 0
        || !list.flush() || !metadata.open(QIODevice::WriteOnly)
        || metadata.write(AudiobookExporter::metadataText(params, durations).toUtf8()) < 0 || !metadata.flush())
        return failed(writeError);
    list.close();
    metadata.close();

    ToolOutputFile::removeStale(params.outFile);
    ToolOutputFile output(params.outFile);
    if (!output.isValid())
        return failed(QCoreApplication::translate("AudiobookExporter", "The folder %1 cannot be written.")
                          .arg(QDir::toNativeSeparators(QFileInfo(output.target()).absolutePath())));
    // -progress pipe:1 makes ffmpeg write key=value lines to standard output, which are parsed
    // below. Input 0 is the concat list and input 1 the metadata, whose tags and chapters
    // -map_metadata 1 and -map_chapters 1 take.
    QStringList arguments {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-nostats"_s, u"-progress"_s,
        u"pipe:1"_s, u"-y"_s, u"-copyts"_s, u"-f"_s, u"concat"_s, u"-i"_s, ToolProcess::fileArgument(listPath), u"-f"_s,
        u"ffmetadata"_s, u"-i"_s, ToolProcess::fileArgument(metadataPath)};
    if (!params.coverImage.isEmpty())
        arguments << u"-i"_s << ToolProcess::fileArgument(params.coverImage);
    arguments << u"-map"_s << u"0:a"_s << u"-map_metadata"_s << u"1"_s << u"-map_chapters"_s << u"1"_s << u"-c:a"_s
              << u"copy"_s;
    // The cover, when given, is input 2, and its first video stream becomes the attached picture.
    if (!params.coverImage.isEmpty()) {
        arguments << u"-map"_s << u"2:v:0"_s << u"-c:v"_s << (copiesAsIs(params.coverImage) ? u"copy"_s : u"mjpeg"_s)
                  << u"-disposition:v:0"_s << u"attached_pic"_s;
    }
    arguments << u"-movflags"_s << u"+faststart"_s << u"-f"_s << u"ipod"_s << ToolProcess::fileArgument(output.path());

    double total = 0.0;
    for (const double d : durations)
        total += d;
    // The whole book in microseconds, at least 1 so the division below never divides by zero:
    // durations of 1.5 and 2.25 s give 3750000, and out_time_us=1875000 then reports 0.5.
    const qint64 totalUs = std::max<qint64>(1, std::llround(total * 1e6));
    QProcess process;
    process.setProgram(params.ffmpeg);
    process.setArguments(arguments);
    QByteArray pending;
    const ToolProcess::Outcome ran = ToolProcess::run(process, params.stop, [&](const QByteArray& bytes) {
        // Output may arrive in pieces that split a line; the unfinished tail stays in pending
        // until its newline comes.
        pending += bytes;
        qsizetype newline = 0;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (line.startsWith("out_time_us=")) {
                if (progress)
                    progress(std::clamp(double(line.mid(12).toLongLong()) / double(totalUs), 0.0, 1.0));
            }
        }
    });
    switch (ran) {
    case ToolProcess::Outcome::NotStarted:
        return outcome(Outcome::ToolMissing, AudiobookExporter::toolMissingMessage(params.ffmpeg));
    case ToolProcess::Outcome::Cancelled:
        return outcome(Outcome::Cancelled, {});
    case ToolProcess::Outcome::Finished:
        break;
    }
    if (!ToolProcess::succeeded(process))
        return failed(QCoreApplication::translate("AudiobookExporter", "The audiobook could not be created%1")
                          .arg(ToolProcess::reasonSuffix(ToolProcess::lastLine(process.readAllStandardError()))));
    // A stop that came as ffmpeg finished still cancels here, before the output is committed.
    if (params.stop.stop_requested())
        return outcome(Outcome::Cancelled, {});
    if (!output.commit())
        return failed(QCoreApplication::translate("AudiobookExporter", "File Write Error: Could not access %1")
                          .arg(QDir::toNativeSeparators(output.target())));
    return outcome(Outcome::Exported, {});
}
