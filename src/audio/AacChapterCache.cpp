/*
 * Keeps a chapter's AAC encoding beside its audio and tells whether it can be reused. encode runs
 * ffmpeg into a temporary output file, stores in its metadata a tag that tagValue builds from the
 * source facts and the encoding's key, and commits the file only when ffmpeg succeeded and no stop
 * was asked for. read runs ffprobe once on a cached file, gathering codec, rate, channels, packet
 * count, exact length and that tag, and parseTag turns the tag back into source facts and key.
 */
#include "audio/AacChapterCache.h"

#include "audio/ToolOutputFile.h"
#include "audio/ToolProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Written as a metadata key by encode and read back by ffprobe as "TAG:" followed by this name.
constexpr char kTagName[] = "quillomat_cache";
// Raised whenever the way a chapter is encoded changes, so older caches go.
constexpr int kPipelineVersion = 1;

} // namespace

// Any change of pipeline version, rate, channels, bitrate or ffmpeg version line gives a different
// SHA-1, as 40 hex digits.
QString AacEncoding::key() const
{
    const QString text
        = u"aac %1 %2 %3 %4 %5"_s.arg(kPipelineVersion).arg(sampleRate).arg(channels).arg(bitrate).arg(ffmpegVersion);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString AacChapterCache::tagValue(const AacSource& source, const QString& encodingKey)
{
    // Fields are joined by ';' behind a leading "1": identity "x", 44100 Hz, 2 identical channels,
    // 1000 frames and key k give "1;x;44100;2;1;1000;k".
    return u"1;%1;%2;%3;%4;%5;%6"_s.arg(source.identity)
        .arg(source.sampleRate)
        .arg(source.channels)
        .arg(source.identicalChannels ? 1 : 0)
        .arg(source.frames)
        .arg(encodingKey);
}

bool AacChapterCache::parseTag(const QString& value, AacSource& source, QString& encodingKey)
{
    const QStringList fields = value.split(u';');
    // An identity holding ';' makes more than seven fields, so the tag is rejected.
    if (fields.size() != 7 || fields[0] != u"1"_s)
        return false;
    bool rateOk = false;
    bool channelsOk = false;
    bool framesOk = false;
    source.identity = fields[1];
    source.sampleRate = fields[2].toInt(&rateOk);
    source.channels = fields[3].toInt(&channelsOk);
    // Anything but "1" reads as not identical.
    source.identicalChannels = fields[4] == u"1"_s;
    source.frames = fields[5].toLongLong(&framesOk);
    encodingKey = fields[6];
    // Frames only need to parse; rate and channels must be positive and a key present.
    return rateOk && channelsOk && framesOk && source.sampleRate > 0 && source.channels > 0 && !encodingKey.isEmpty();
}

AacChapterCache::Entry AacChapterCache::read(const QString& ffprobe, const QString& cacheFile)
{
    Entry entry;
    // No file: unreadable, and ffprobe is not started.
    if (!QFileInfo(cacheFile).isFile())
        return entry;
    QProcess process;
    process.setProgram(ffprobe);
    // Only the first audio stream; the default writer gives one "key=value" per line.
    process.setArguments({u"-v"_s, u"error"_s, u"-select_streams"_s, u"a:0"_s, u"-show_entries"_s,
        u"stream=codec_name,sample_rate,channels,nb_frames,duration_ts,time_base:format_tags="_s
            + QLatin1StringView(kTagName),
        u"-of"_s, u"default=noprint_wrappers=1"_s, ToolProcess::fileArgument(cacheFile)});
    if (ToolProcess::run(process, {}) != ToolProcess::Outcome::Finished || !ToolProcess::succeeded(process))
        return entry;
    QString codec;
    QString tag;
    qint64 durationTs = -1;
    double timeBase = 0.0;
    const QByteArray tagKey = QByteArray("TAG:") + kTagName;
    // Lines without '=' and unknown keys are skipped.
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "codec_name")
            codec = QString::fromLatin1(value);
        else if (key == "sample_rate")
            entry.sampleRate = value.toInt();
        else if (key == "channels")
            entry.channels = value.toInt();
        else if (key == "nb_frames")
            entry.packets = value.toLongLong();
        else if (key == "duration_ts")
            durationTs = value.toLongLong();
        else if (key == "time_base") {
            const QList<QByteArray> parts = value.split('/');
            // A time base such as "1/44100" needs a positive denominator, else it stays 0 and the
            // entry unreadable.
            if (parts.size() == 2 && parts[1].toLongLong() > 0)
                timeBase = parts[0].toDouble() / parts[1].toDouble();
        } else if (key == tagKey)
            tag = QString::fromUtf8(value);
    }
    // Fields filled so far stay set, but readable stays false.
    if (codec != u"aac"_s || entry.sampleRate <= 0 || entry.channels <= 0 || entry.packets <= 0 || durationTs < 0
        || timeBase <= 0.0 || !parseTag(tag, entry.source, entry.encodingKey))
        return entry;
    // For example duration_ts 441000 at 1/44100 and 44100 Hz gives 441000 samples.
    entry.samples = std::llround(double(durationTs) * timeBase * entry.sampleRate);
    // The audio must fit in the frames: 431 packets span 441344 samples, enough for 441000.
    entry.readable = entry.samples <= entry.span();
    return entry;
}

AacChapterCache::Result AacChapterCache::encode(const QString& ffmpeg, const QString& audioFile,
    const AacSource& source, const AacEncoding& encoding, const QString& target, const std::stop_token& stop,
    const Progress& progress)
{
    Result result;
    // A killed export leaves its half-written encoding beside the audio.
    ToolOutputFile::removeStale(target);
    ToolOutputFile output(target);
    // Outcome stays Failed, with a message naming the folder.
    if (!output.isValid()) {
        result.message
            = tr("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return result;
    }
    QStringList filters;
    if (encoding.channels == 1 && source.channels > 1)
        filters << u"pan=mono|c0=c0"_s; // the channels are alike: the first is the sound
    if (source.sampleRate != encoding.sampleRate)
        filters << u"aresample=%1"_s.arg(encoding.sampleRate);
    // -progress pipe:1 sends progress as key=value lines on standard output; -map_metadata -1
    // drops the input's metadata.
    QStringList arguments {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-nostats"_s, u"-progress"_s,
        u"pipe:1"_s, u"-y"_s, u"-i"_s, ToolProcess::fileArgument(audioFile), u"-map"_s, u"0:a:0"_s, u"-map_metadata"_s,
        u"-1"_s};
    if (!filters.isEmpty())
        arguments << u"-af"_s << filters.join(u',');
    // The ipod format writes an M4A file; +use_metadata_tags lets it keep the custom key tag.
    arguments << u"-ac"_s << QString::number(encoding.channels) << u"-c:a"_s << u"aac"_s << u"-b:a"_s
              << QString::number(encoding.bitrate) << u"-metadata"_s
              << QLatin1StringView(kTagName) + u"="_s + tagValue(source, encoding.key()) << u"-movflags"_s
              << u"+use_metadata_tags"_s << u"-f"_s << u"ipod"_s << ToolProcess::fileArgument(output.path());

    QProcess process;
    process.setProgram(ffmpeg);
    process.setArguments(arguments);
    QByteArray pending;
    const ToolProcess::Outcome ran = ToolProcess::run(process, stop, [&](const QByteArray& bytes) {
        // Output arrives in chunks; a partial line waits in pending until its newline comes.
        pending += bytes;
        qsizetype newline = 0;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            // The value is in microseconds, negatives clamped to 0: "out_time_us=2500000" reports
            // 2.5 seconds.
            if (progress && line.startsWith("out_time_us="))
                progress(double(std::max<qint64>(0, line.mid(12).toLongLong())) / 1e6);
        }
    });
    switch (ran) {
    // These two outcomes carry no message.
    case ToolProcess::Outcome::NotStarted:
        result.outcome = Outcome::NotStarted;
        return result;
    case ToolProcess::Outcome::Cancelled:
        result.outcome = Outcome::Cancelled;
        return result;
    case ToolProcess::Outcome::Finished:
        break;
    }
    // A failed ffmpeg run reports the last line of its error output.
    if (!ToolProcess::succeeded(process)) {
        result.message = tr("The audio of %1 could not be encoded%2")
                             .arg(QDir::toNativeSeparators(audioFile),
                                 ToolProcess::reasonSuffix(ToolProcess::lastLine(process.readAllStandardError())));
        return result;
    }
    // A stop asked for while ffmpeg finished still cancels, and the output is not committed.
    if (stop.stop_requested()) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    // Renames the temporary file onto the target.
    if (!output.commit()) {
        result.message = tr("File Write Error: Could not access %1").arg(QDir::toNativeSeparators(target));
        return result;
    }
    result.outcome = Outcome::Encoded;
    return result;
}
