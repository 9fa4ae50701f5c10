/*
 * Turns a book's chapter audio files into AAC encodings and either joins them into one audiobook
 * or only encodes them for a caller that joins them. Each run goes through one BookExport in a
 * fixed order. prepare checks the inputs and maps repeated audio files to their first use. examine
 * reads each chapter's format, bookEncoding picks one encoding for all chapters, encode runs
 * ffmpeg where the cache does not match, and join concatenates the chapters with chapter marks.
 * examine and encode spread chapters over threads that share a stop source, a first-failure record
 * and a progress gate that only moves forward. Each phase reads the fields the one before it
 * filled.
 */
#include "export/AudiobookExporter.h"

#include "audio/AacChapterCache.h"
#include "audio/ChannelCheck.h"
#include "audio/ToolProcess.h"
#include "base/FileStamp.h"
#include "base/ProgramFiles.h"
#include "export/AudiobookJoin.h"
#include "library/AudioCompanionFiles.h"
#include "library/Book.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AudiobookResult::Outcome;

// Progress by phase: examining the chapters, encoding them, joining them.
constexpr int kExaminedPercent = 5;
// Progress runs from 0 to 5 while examining, from 5 to kEncodedPercent while encoding, and up to
// 99 while joining; it reaches 100 only on success.
constexpr int kEncodedPercent = AudiobookExporter::kEncodedPercent;

// Reads TOOLS/key from the profile. An unset or blank value gives the fallback, a bare program
// name that is looked up in the path.
QString toolSetting(const QString& key, const QString& fallback)
{
    const std::unique_ptr<QSettings> profile = openProfile();
    profile->beginGroup(u"TOOLS"_s);
    const QString value = profile->value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

// The first line of "TOOL -version": it names the build, so a new ffmpeg makes
// new encodings. Empty when the tool cannot be started.
QString toolVersion(const QString& program)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({u"-version"_s});
    if (ToolProcess::run(process, {}) != ToolProcess::Outcome::Finished)
        return {};
    // An empty first line returns the program name instead, so only a tool that does not start or
    // finish gives an empty result.
    const QString first = QString::fromLocal8Bit(process.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    return first.isEmpty() ? program : first;
}

// Calls `task(i)` for every i below `count` on up to `jobs` threads (the
// calling one included); hands out no more work once `stop` is requested.
void forEachAtOnce(int count, int jobs, const std::stop_token& stop, const std::function<void(int)>& task)
{
    // next is shared by all threads, and each post-increment hands out one index, so every index
    // below count runs exactly once unless stop comes first.
    std::atomic<int> next {0};
    const auto work = [&] {
        for (int i = next++; i < count && !stop.stop_requested(); i = next++)
            task(i);
    };
    std::vector<std::jthread> helpers;
    // Starts at most jobs-1 helpers, fewer when count is smaller: with jobs 8 and count 3, 2
    // helpers run beside the caller. The jthreads join when helpers goes out of scope, so the
    // function returns only after every task has ended.
    for (int t = 1; t < std::min(jobs, count); ++t)
        helpers.emplace_back(work);
    work();
}

// Progress reports from several threads, passed on only when they go forward.
class ProgressGate final
{
public:
    ProgressGate(const AudiobookExporter::Progress& progress, const std::stop_token& stop)
        : m_progress(progress)
        , m_stop(stop)
    {
    }
    void report(int percent)
    {
        const std::scoped_lock lock(m_mutex);
        percent = std::clamp(percent, 0, 100);
        // Reports are dropped after a stop and when they are not above the last one, so a thread
        // still on an earlier chapter never moves the bar back. The callback runs under the mutex,
        // so it is never called from two threads at once.
        if (!m_progress || m_stop.stop_requested() || percent <= m_last)
            return;
        m_last = percent;
        m_progress(percent);
    }

private:
    // Held by reference, so the caller's function must outlive the gate.
    const AudiobookExporter::Progress& m_progress;
    std::stop_token m_stop;
    std::mutex m_mutex;
    int m_last = -1;
};

// The first failure of the chapters worked on at once, by chapter order; it
// stops the others.
class FirstFailure final
{
public:
    explicit FirstFailure(std::stop_source& abort)
        : m_abort(abort)
    {
    }
    void set(int chapter, Outcome outcome, const QString& message)
    {
        const std::scoped_lock lock(m_mutex);
        // Keeps the lowest chapter index, so when several chapters fail at once the message is the
        // earliest chapter's, whatever order the threads finish in. Every call still requests a
        // stop.
        if (m_chapter < 0 || chapter < m_chapter) {
            m_chapter = chapter;
            m_outcome = outcome;
            m_message = message;
        }
        m_abort.request_stop();
    }
    bool isSet() const { return m_chapter >= 0; }
    Outcome outcome() const { return m_outcome; }
    QString message() const { return m_message; }

private:
    std::stop_source& m_abort;
    std::mutex m_mutex;
    int m_chapter = -1;
    Outcome m_outcome = Outcome::Failed;
    QString m_message;
};

// One chapter on its way into the book.
struct ChapterWork
{
    QString audioFile;
    QString encodedFile; // its cached encoding, or one in the work folder
    // The audio file's FileStamp identity, empty when none can be taken. The cached encoding is
    // reused only when its stored identity equals this one.
    QString identity;
    AacSource source;
    AacChapterCache::Entry entry;
    int sameAs = -1; // an earlier chapter with the same audio file, which does the work
    // Set by encode for a chapter that needs a new encoding.
    bool encode = false;
};

} // namespace

QString AudiobookExporter::ffmpegProgram()
{
    return toolSetting(u"FFMPEG"_s, u"ffmpeg"_s);
}

QString AudiobookExporter::ffprobeProgram()
{
    return toolSetting(u"FFPROBE"_s, u"ffprobe"_s);
}

QString AudiobookExporter::toolMissingMessage(const QString& program)
{
    return QCoreApplication::translate("AudiobookExporter",
        "The audiobook encoder %1 is not found in path. Please install it (Debian package \"ffmpeg\").")
        .arg(program);
}

int AudiobookExporter::bitrateSetting()
{
    const std::unique_ptr<QSettings> profile = openProfile();
    bool ok = false;
    const int value = profile->value(u"AUDIOBOOK/BITRATE"_s).toString().trimmed().toInt(&ok);
    // A value that is not a whole number gives the default; one out of range is clamped, not
    // refused.
    return ok ? std::clamp(value, kMinBitrate, kMaxBitrate) : kDefaultBitrate;
}

AudiobookExporter::Probe AudiobookExporter::probe(const QString& ffprobe, const QString& file, QString* error)
{
    Probe result;
    QProcess process;
    process.setProgram(ffprobe);
    // Asks only for the container's duration and the first audio stream's rate and channels,
    // printed one key=value per line.
    process.setArguments({u"-v"_s, u"error"_s, u"-select_streams"_s, u"a:0"_s, u"-show_entries"_s,
        u"format=duration:stream=sample_rate,channels"_s, u"-of"_s, u"default=noprint_wrappers=1"_s,
        ToolProcess::fileArgument(file)});
    if (ToolProcess::run(process, {}) == ToolProcess::Outcome::NotStarted) {
        if (error)
            *error = AudiobookExporter::toolMissingMessage(ffprobe);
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
        // Lines without a known key are ignored. A negative, infinite or unparsable duration
        // leaves result.duration as it was.
        if (key == "duration") {
            const double seconds = value.toDouble(&ok);
            if (ok && std::isfinite(seconds) && seconds >= 0)
                result.duration = seconds;
        } else if (key == "sample_rate") {
            result.sampleRate = value.toInt();
        } else if (key == "channels") {
            result.channels = value.toInt();
        }
    }
    // A duration of -1 marks failure for callers. A run that printed a duration but no usable rate
    // or channel count still fails.
    if (!ToolProcess::succeeded(process) || result.sampleRate <= 0 || result.channels <= 0) {
        result.duration = -1.0;
        if (error) {
            *error = QCoreApplication::translate("AudiobookExporter", "The audio file %1 cannot be read%2")
                         .arg(QDir::toNativeSeparators(file),
                             ToolProcess::reasonSuffix(ToolProcess::lastLine(process.readAllStandardError())));
        }
    }
    return result;
}

AudiobookParams AudiobookExporter::paramsFor(const Book& book)
{
    AudiobookParams params;
    params.title = book.bk_title;
    params.author = book.bk_author;
    for (const Chapter& chapter : book.chapters)
        params.chapters.push_back({chapter.ch_title, chapter.ch_output_file});
    params.ffmpeg = ffmpegProgram();
    params.ffprobe = ffprobeProgram();
    params.bitrate = bitrateSetting();
    return params;
}

// Puts a backslash before =, ;, #, backslash and newline, as the ffmpeg metadata format needs, and
// drops carriage returns; "a;b" becomes "a\;b".
QString AudiobookExporter::escapeMetadata(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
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
    QString text = u";FFMETADATA1\n"_s;
    const QString title = escapeMetadata(params.title);
    const QString author = escapeMetadata(params.author);
    text += u"title="_s + title + u"\nalbum="_s + title + u"\nartist="_s + author + u"\nalbum_artist="_s + author
        + u"\ngenre=Audiobook\n"_s;
    qint64 start = 0;
    double elapsed = 0.0;
    // Example: durations of 1.2004 s and 1.2004 s give ends of 1200 and 2401 ms, from 2400.8,
    // where rounding each chapter alone would end the second at 2400.
    for (size_t i = 0; i < durations.size(); ++i) {
        elapsed += durations[i];
        // The ends come from the running sum, so rounding never adds up.
        const qint64 end = std::llround(elapsed * 1000.0);
        // A duration beyond the chapter list gets an empty title rather than an error.
        const QString chapterTitle = i < params.chapters.size() ? params.chapters[i].title : QString();
        text += u"\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n"_s.arg(start).arg(end).arg(
            escapeMetadata(chapterTitle));
        start = end;
    }
    return text;
}

namespace {

struct Failure
{
    Outcome outcome = Outcome::Failed;
    QString message;
};

// What the chapter's audio is: from its cached encoding when that was made
// from this very file, else by reading the file (ffprobe for what libsndfile
// cannot decode, taken as having different channels).
std::optional<Failure> examineChapter(const AudiobookParams& params, ChapterWork& work, const std::stop_token& stop)
{
    const std::optional<FileStamp> stamp = FileStamp::of(work.audioFile);
    work.identity = stamp ? stamp->identity() : QString();
    work.entry = AacChapterCache::read(params.ffprobe, work.encodedFile);
    // The cached description is used only when the cache reads and its identity equals a non-empty
    // current identity, so a file without a stamp is always examined.
    if (work.entry.readable && !work.identity.isEmpty() && work.entry.source.identity == work.identity) {
        work.source = work.entry.source;
        return std::nullopt;
    }
    const ChannelCheck::Result checked = ChannelCheck::examine(work.audioFile, stop);
    // A stop during the channel check is reported as Cancelled, not as an unreadable file.
    if (stop.stop_requested())
        return Failure {Outcome::Cancelled, {}};
    work.source.identity = work.identity;
    if (checked.readable) {
        work.source.sampleRate = checked.sampleRate;
        work.source.channels = checked.channels;
        work.source.identicalChannels = checked.identical;
        work.source.frames = checked.frames;
        return std::nullopt;
    }
    QString error;
    const AudiobookExporter::Probe probed = AudiobookExporter::probe(params.ffprobe, work.audioFile, &error);
    if (probed.duration < 0) {
        // ToolMissing only when ffprobe could not start, which is told apart by the exact message
        // probe set; any other probe failure is Failed.
        const bool missing = probed.sampleRate == 0 && error == AudiobookExporter::toolMissingMessage(params.ffprobe);
        return Failure {missing ? Outcome::ToolMissing : Outcome::Failed, error};
    }
    work.source.sampleRate = probed.sampleRate;
    work.source.channels = probed.channels;
    // A file read only by ffprobe counts as mono only when it has one channel. Frames come from
    // duration times rate: 2.5 s at 44100 Hz gives 110250.
    work.source.identicalChannels = probed.channels == 1;
    work.source.frames = std::llround(probed.duration * probed.sampleRate);
    return std::nullopt;
}

// One encoding for the whole book: mono when every chapter's channels are
// identical; the chapters' sample rate, the highest when they differ (AAC
// goes up to 48 kHz, and spoken audio gains nothing from more).
AacEncoding bookEncoding(const std::vector<ChapterWork>& works, int bitrate, const QString& ffmpegVersion)
{
    AacEncoding encoding;
    bool mono = true;
    for (const ChapterWork& work : works) {
        encoding.sampleRate = std::max(encoding.sampleRate, work.source.sampleRate);
        // A single chapter whose channels differ makes the whole book 2 channels.
        mono = mono && work.source.identicalChannels;
    }
    // A rate of 96000 is lowered to 48000, and one below 8000 is raised to 8000.
    encoding.sampleRate = std::clamp(encoding.sampleRate, 8000, 48000);
    encoding.channels = mono ? 1 : 2;
    // Stereo gets half again as much: a bitrate setting of 64 gives 64000 bit/s mono or 96000
    // stereo.
    encoding.bitrate = (mono ? bitrate : bitrate * 3 / 2) * 1000;
    encoding.ffmpegVersion = ffmpegVersion;
    return encoding;
}

// One export's run: the chapters' work, the workers' shared stop and first
// failure, and the progress, phase by phase.
class BookExport final
{
public:
    // m_abort is declared before m_forwardCancel and m_failure, which use it. The stop callback
    // forwards the caller's cancel into m_abort, so workers watch one token. jobs of 0 or less
    // means one per ideal thread, at least 1.
    BookExport(const AudiobookParams& params, const AudiobookExporter::Progress& progress)
        : m_params(params)
        , m_gate(progress, params.stop)
        , m_forwardCancel(params.stop, [this] { m_abort.request_stop(); })
        , m_failure(m_abort)
        , m_jobs(params.jobs > 0 ? params.jobs : std::max(1, QThread::idealThreadCount()))
    {
    }
    Q_DISABLE_COPY_MOVE(BookExport)

    std::optional<Failure> prepare();
    std::optional<Failure> examine();
    std::optional<Failure> encode(const AacEncoding& encoding, const QString& workFolder);
    AudiobookResult join(const AacEncoding& encoding, const QString& workFolder);

    const std::vector<ChapterWork>& works() const { return m_works; }
    AudiobookExporter::EncodedChapter encodedChapter(size_t i, int sampleRate) const
    {
        return {m_works[i].encodedFile, m_works[i].entry.samples, sampleRate};
    }
    int encoded() const { return m_encoded; }

private:
    // After a phase: the cancel or the first failure, if any.
    std::optional<Failure> outcome() const
    {
        if (m_params.stop.stop_requested())
            return Failure {Outcome::Cancelled, {}};
        if (m_failure.isSet())
            return Failure {m_failure.outcome(), m_failure.message()};
        return std::nullopt;
    }
    // Chapters with the same audio file share the first one's work.
    void shareWork(bool encoded)
    {
        // Followers take their first chapter's source after examine, and also its entry and file
        // after encode. The first always has a lower index, so its fields are already filled.
        for (ChapterWork& work : m_works) {
            if (work.sameAs < 0)
                continue;
            const ChapterWork& first = m_works[size_t(work.sameAs)];
            work.source = first.source;
            if (encoded) {
                work.entry = first.entry;
                work.encodedFile = first.encodedFile;
            }
        }
    }

    const AudiobookParams& m_params;
    ProgressGate m_gate;
    std::stop_source m_abort; // the workers stop on the caller's cancel and on the first failure
    std::stop_callback<std::function<void()>> m_forwardCancel;
    FirstFailure m_failure;
    int m_jobs;
    std::vector<ChapterWork> m_works;
    // Counts new encodings only; cached chapters and followers add nothing.
    std::atomic<int> m_encoded {0};
};

std::optional<Failure> BookExport::prepare()
{
    if (m_params.chapters.empty())
        return Failure {Outcome::Failed, QCoreApplication::translate("AudiobookExporter", "The book has no chapters.")};
    // An empty coverImage means no cover and is not checked.
    if (!m_params.coverImage.isEmpty() && !QFileInfo(m_params.coverImage).isFile())
        return Failure {Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "The cover picture %1 does not exist.")
                .arg(QDir::toNativeSeparators(m_params.coverImage))};
    std::map<QString, int> firstUse;
    for (const AudiobookChapter& chapter : m_params.chapters) {
        if (!QFileInfo(chapter.audioFile).isFile())
            return Failure {Outcome::Failed,
                QCoreApplication::translate("AudiobookExporter", "The audio file %1 of chapter \"%2\" does not exist.")
                    .arg(QDir::toNativeSeparators(chapter.audioFile), chapter.title)};
        ChapterWork work;
        work.audioFile = QFileInfo(chapter.audioFile).absoluteFilePath();
        work.encodedFile = AudioCompanionFiles::audiobookCache(work.audioFile);
        // Keyed by absolute path, so the same file named by a relative and an absolute path is
        // worked on once; emplace keeps the first index.
        const auto [first, added] = firstUse.emplace(work.audioFile, int(m_works.size()));
        work.sameAs = added ? -1 : first->second;
        m_works.push_back(work);
    }
    return std::nullopt;
}

std::optional<Failure> BookExport::examine()
{
    const int count = int(m_works.size());
    std::atomic<int> examined {0};
    forEachAtOnce(count, m_jobs, m_abort.get_token(), [&](int i) {
        ChapterWork& work = m_works[size_t(i)];
        if (work.sameAs < 0) {
            if (const std::optional<Failure> failed = examineChapter(m_params, work, m_abort.get_token()))
                m_failure.set(i, failed->outcome, failed->message);
        }
        // examined counts every chapter, followers included. With 4 chapters the reports are
        // 5*1/4=1, 2, 3 and 5.
        m_gate.report(kExaminedPercent * ++examined / count);
    });
    shareWork(false);
    return outcome();
}

std::optional<Failure> BookExport::encode(const AacEncoding& encoding, const QString& workFolder)
{
    const QString key = encoding.key();
    const int count = int(m_works.size());
    double toEncode = 0.0;
    for (int i = 0; i < count; ++i) {
        ChapterWork& work = m_works[size_t(i)];
        // Followers never encode, and a chapter whose cache entry matches its identity and this
        // key is reused as it is.
        work.encode = work.sameAs < 0 && !work.entry.matches(work.identity, key);
        if (work.encode) {
            // The total seconds to encode, used as the denominator of encoding progress.
            toEncode += double(work.source.frames) / work.source.sampleRate;
            // A folder the user may not write still gets its book, encoded in the work folder.
            if (!QFileInfo(QFileInfo(work.encodedFile).absolutePath()).isWritable())
                work.encodedFile = QDir(workFolder).filePath(u"chapter-%1.m4a"_s.arg(i));
        }
    }
    std::vector<double> encodedSeconds(size_t(count), 0.0);
    std::mutex secondsMutex;
    // Each chapter's callback records its seconds done. Progress is the sum over all chapters
    // divided by toEncode, capped at 1.
    const auto reportEncoding = [&](int i, double seconds) {
        const std::scoped_lock lock(secondsMutex);
        encodedSeconds[size_t(i)] = seconds;
        double done = 0.0;
        for (const double s : encodedSeconds)
            done += s;
        if (toEncode > 0.0)
            m_gate.report(
                kExaminedPercent + int((kEncodedPercent - kExaminedPercent) * std::min(1.0, done / toEncode)));
    };
    forEachAtOnce(count, m_jobs, m_abort.get_token(), [&](int i) {
        ChapterWork& work = m_works[size_t(i)];
        if (!work.encode)
            return;
        const AacChapterCache::Result made = AacChapterCache::encode(m_params.ffmpeg, work.audioFile, work.source,
            encoding, work.encodedFile, m_abort.get_token(), [&](double seconds) { reportEncoding(i, seconds); });
        switch (made.outcome) {
        case AacChapterCache::Outcome::Encoded:
            ++m_encoded;
            // The new encoding is read back so entry holds the sample counts that join uses.
            work.entry = AacChapterCache::read(m_params.ffprobe, work.encodedFile);
            if (!work.entry.readable)
                m_failure.set(i, Outcome::Failed,
                    QCoreApplication::translate("AudiobookExporter", "The encoded audio %1 cannot be read.")
                        .arg(QDir::toNativeSeparators(work.encodedFile)));
            break;
        case AacChapterCache::Outcome::NotStarted:
            m_failure.set(i, Outcome::ToolMissing, AudiobookExporter::toolMissingMessage(m_params.ffmpeg));
            break;
        case AacChapterCache::Outcome::Failed:
            m_failure.set(i, Outcome::Failed, made.message);
            break;
        // A cancelled encode is either the caller's cancel, which outcome reports, or the result
        // of another chapter's failure, which is already recorded.
        case AacChapterCache::Outcome::Cancelled:
            break;
        }
    });
    shareWork(true);
    // Reached even when every chapter was cached, so progress stands at kEncodedPercent before
    // join.
    m_gate.report(kEncodedPercent);
    return outcome();
}

AudiobookResult BookExport::join(const AacEncoding& encoding, const QString& workFolder)
{
    // Each chapter starts after every frame of the chapters before it.
    const int count = int(m_works.size());
    std::vector<double> durations;
    std::vector<AudiobookJoin::Part> parts;
    for (int i = 0; i < count; ++i) {
        const ChapterWork& work = m_works[size_t(i)];
        // Every chapter but the last lasts its span, and the last lasts its samples, divided by
        // the book's rate; a span of 441000 at 44100 Hz gives 10 s.
        durations.push_back(double(i + 1 < count ? work.entry.span() : work.entry.samples) / encoding.sampleRate);
        parts.push_back({work.encodedFile, work.entry.span()});
    }
    AudiobookResult result = AudiobookJoin::join(m_params, parts, durations, encoding.sampleRate, workFolder,
        [this](double done) { m_gate.report(kEncodedPercent + int((99 - kEncodedPercent) * done)); });
    if (result.outcome != Outcome::Exported)
        return result;
    // Chapter starts are the running sum of the same durations passed to join, and their total is
    // the book's duration.
    double start = 0.0;
    for (const double d : durations) {
        result.chapterStarts.push_back(start);
        start += d;
    }
    result.duration = start;
    result.encoded = m_encoded;
    m_gate.report(100);
    return result;
}

} // namespace

namespace {

// What both exports do before encoding: the book and the tools checked, every
// chapter's audio looked at, and the encoding the book's chapters get.
std::optional<Failure> prepareEncoding(BookExport& run, const AudiobookParams& params, AacEncoding& encoding)
{
    if (std::optional<Failure> failed = run.prepare())
        return failed;
    // Both tools are checked before any chapter is examined, so a missing tool fails the export
    // even when every chapter is cached.
    const QString version = toolVersion(params.ffmpeg);
    if (version.isEmpty())
        return Failure {Outcome::ToolMissing, AudiobookExporter::toolMissingMessage(params.ffmpeg)};
    if (toolVersion(params.ffprobe).isEmpty())
        return Failure {Outcome::ToolMissing, AudiobookExporter::toolMissingMessage(params.ffprobe)};
    if (std::optional<Failure> failed = run.examine())
        return failed;
    encoding = bookEncoding(run.works(), params.bitrate, version);
    return std::nullopt;
}

} // namespace

AudiobookResult AudiobookExporter::exportBook(const AudiobookParams& params, const Progress& progress)
{
    const auto fail = [](const Failure& failure) {
        AudiobookResult result;
        result.outcome = failure.outcome;
        result.message = failure.message;
        return result;
    };
    BookExport run(params, progress);
    AacEncoding encoding;
    if (const std::optional<Failure> failed = prepareEncoding(run, params, encoding))
        return fail(*failed);
    // Removed with its contents when exportBook returns, after join has used it. Chapters whose
    // own folder cannot be written are encoded here.
    const QTemporaryDir workFolder(QDir::tempPath() + u"/quillomat-audiobook-XXXXXX"_s);
    if (!workFolder.isValid())
        return fail({Outcome::Failed,
            QCoreApplication::translate("AudiobookExporter", "A temporary file could not be written.")});
    if (const std::optional<Failure> failed = run.encode(encoding, workFolder.path()))
        return fail(*failed);
    return run.join(encoding, workFolder.path());
}

// Runs the same phases without join and without a work folder of its own, so the caller's folder
// must outlive the returned files. encoded is filled only on success, one entry per chapter in
// order, with followers pointing at their first chapter's file.
AudiobookResult AudiobookExporter::encodeChapters(const AudiobookParams& params, const QString& workFolder,
    std::vector<EncodedChapter>& encoded, const Progress& progress)
{
    AudiobookResult result;
    const auto fail = [&result](const Failure& failure) {
        result.outcome = failure.outcome;
        result.message = failure.message;
        return result;
    };
    BookExport run(params, progress);
    AacEncoding encoding;
    if (const std::optional<Failure> failed = prepareEncoding(run, params, encoding))
        return fail(*failed);
    if (const std::optional<Failure> failed = run.encode(encoding, workFolder))
        return fail(*failed);
    encoded.clear();
    for (size_t i = 0; i < run.works().size(); ++i)
        encoded.push_back(run.encodedChapter(i, encoding.sampleRate));
    result.outcome = Outcome::Exported;
    result.encoded = run.encoded();
    return result;
}
