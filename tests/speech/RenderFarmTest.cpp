/*
 * Tests the farm rendering path by running the quillomat-cli binary as separate processes.
 * Render-plan writes a work folder of task files, render-task runs those tasks under a second
 * environment whose XDG folders hold no library, and render-collect places the results in the
 * library. The fixture builds that second environment and the work folder. Helpers read chapter
 * rows and their tab-separated fields from the output of "list". Each test must call makeBook
 * before it plans, and plan before it runs tasks or collects, because every later step reads what
 * the one before it wrote.
 */
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/PronunciationFiles.h"
#include "render/WordTimings.h"
#include "support/RecordingPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Holds one CLI run's exit code and its decoded stdout and stderr.
struct Outcome
{
    // Holds the exit code only when the process ended normally; a crash leaves -1.
    int status = -1;
    QString out;
    QString err;
};

// Runs quillomat-cli; `environment` empty: this test's own profile.
Outcome runCli(const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILL_CLI_BINARY), arguments);
    // Allows each CLI run up to two minutes, since rendering audio takes time.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QStringList chapterLines()
{
    // Keeps only the rows that begin with "C" and a tab, in the order "list" prints them, so index
    // i matches the book's i-th chapter.
    return runCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
}

// The chapter's text file, audio file and size statistics (text, WAV, MP3) as "list" prints them.
QString textFile(const QString& line)
{
    // A section whose start and end are the same picks out one zero-based, tab-separated field,
    // here field 11.
    return line.section(u'\t', 11, 11);
}
QString audioFile(const QString& line)
{
    return line.section(u'\t', 13, 13);
}
QString sizes(const QString& line)
{
    // Fields 15 to 17 stay joined by tabs, so sizes(line).section(u'\t', 1, 1) picks out the WAV
    // size.
    return line.section(u'\t', 15, 17);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameTimings(const WordTimings& a, const WordTimings& b)
{
    // The four-iterator std::equal also fails when the two word lists differ in length.
    return a.sampleRate == b.sampleRate && a.totalFrames == b.totalFrames && a.language == b.language
        && a.voice == b.voice
        && std::equal(
            a.words.begin(), a.words.end(), b.words.begin(), b.words.end(), [](const TimedWord& x, const TimedWord& y) {
                return x.pos == y.pos && x.len == y.len && x.frame == y.frame;
            });
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate makes shorter content fully replace a longer old file; the result is true only if
    // every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Fixture: m_dir holds the work folder by default, and m_other is the environment of the second
// "machine".
class RenderFarmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_machine.isValid());
        // Another machine: a profile of its own, without a library.
        m_other = QProcessEnvironment::systemEnvironment();
        // Pointing every XDG folder into m_machine gives the task processes a fresh profile, with
        // no library data visible to them.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = m_machine.filePath(QString::fromLatin1(variable));
            ASSERT_TRUE(QDir().mkpath(folder));
            // Owner-only permissions (0700), the mode the XDG spec requires for a runtime folder.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            m_other.insert(QString::fromLatin1(variable), folder);
        }
        // Drops the scheduler index variables so that a test run inside a Slurm or Kubernetes job
        // cannot pass its own index to a task; only the tests set them.
        m_other.remove(u"SLURM_ARRAY_TASK_ID"_s);
        m_other.remove(u"JOB_COMPLETION_INDEX"_s);
    }

    // A book of `count` chapters, each with a short text of its own.
    void makeBook(int count)
    {
        // Every chapter is added to book 0, the single book created here.
        ASSERT_EQ(runCli({u"new-book"_s}).status, 0);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runCli({u"new-chapter"_s, u"0"_s}).status, 0);
        const QStringList lines = chapterLines();
        ASSERT_EQ(lines.size(), count);
        for (int i = 0; i < count; ++i) {
            // The chapter's text folder may not exist yet, so it is created before the write.
            ASSERT_TRUE(QFileInfo(textFile(lines[i])).absoluteDir().mkpath(u"."_s));
            // The chapter number in each text makes the chapters render different audio.
            ASSERT_TRUE(write(textFile(lines[i]), "Chapter " + QByteArray::number(i) + ". It is short."));
        }
    }

    Outcome plan(const QStringList& extra = {})
    {
        // Plans book 0 into work(); `extra` adds options such as subtitles.
        return runCli(QStringList {u"render-plan"_s, u"0"_s, u"--out"_s, work()} + extra);
    }

    // render-task on the other machine, with `variables` set there.
    Outcome task(const QStringList& arguments, const QList<std::pair<QString, QString>>& variables = {})
    {
        QProcessEnvironment environment = m_other;
        for (const auto& [name, value] : variables)
            environment.insert(name, value);
        // Arguments after the work folder are task indices; with none, the index comes from a
        // scheduler variable in `variables`.
        return runCli(QStringList {u"render-task"_s, work()} + arguments, environment);
    }

    // The work folder; on another file system than the library when `elsewhere`
    // is set and the machine has one (/dev/shm).
    QString work() const { return (m_elsewhere ? m_elsewhere->path() : m_dir.path()) + u"/plan"_s; }
    void planElsewhere()
    {
        // The XXXXXX in the template is replaced with a unique suffix.
        auto other = std::make_unique<QTemporaryDir>(u"/dev/shm/quillomat-test-XXXXXX"_s);
        struct stat here
        {
        };
        struct stat there
        {
        };
        // The st_dev values are compared to find out whether the two folders sit on different file
        // systems. If /dev/shm is missing or on the same device, m_elsewhere stays null and work()
        // falls back to m_dir.
        if (other->isValid() && ::stat(QFile::encodeName(m_dir.path()).constData(), &here) == 0
            && ::stat(QFile::encodeName(other->path()).constData(), &there) == 0 && here.st_dev != there.st_dev)
            m_elsewhere = std::move(other);
    }
    QStringList results() const
    {
        // Hidden is included so that a leftover hidden entry would also make a comparison fail.
        return QDir(work() + u"/results"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_dir;
    // Null unless planElsewhere found a folder on another device.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Holds the second machine's XDG folders.
    QTemporaryDir m_machine;
    QProcessEnvironment m_other;
};

TEST_F(RenderFarmTest, TasksRenderedElsewhereCollectIntoTheSameAudioAsALocalRender)
{
    // Collecting copies the audio across file systems where it cannot rename it.
    planElsewhere();
    makeBook(3);
    // "3" on stdout is the number of tasks, one per chapter.
    const Outcome planned = plan({u"--subtitles"_s, u"srt"_s});
    ASSERT_EQ(planned.status, 0) << planned.err.toStdString();
    EXPECT_EQ(planned.out.trimmed(), u"3"_s);
    // The README gives the array range from 0 to count minus 1, here 0-2.
    EXPECT_TRUE(contents(work() + u"/README.txt"_s).contains("sbatch --array=0-2"));

    // The index from the argument and from each scheduler's variable.
    const QList<QList<std::pair<QString, QString>>> ways {
        {}, {{u"SLURM_ARRAY_TASK_ID"_s, u"1"_s}}, {{u"JOB_COMPLETION_INDEX"_s, u"2"_s}}};
    // Index 0 comes from the argument, 1 from SLURM_ARRAY_TASK_ID and 2 from JOB_COMPLETION_INDEX.
    for (int index = 0; index < 3; ++index) {
        const Outcome done = task(index == 0 ? QStringList {u"0"_s} : QStringList {}, ways[index]);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
    }
    // Each finished task leaves one result folder named by its index.
    EXPECT_EQ(results(), (QStringList {u"0"_s, u"1"_s, u"2"_s}));
    // The other machine has no library.
    EXPECT_TRUE(QDir(m_other.value(u"XDG_DATA_HOME"_s)).entryList({u"*.dat"_s}, QDir::Files).isEmpty());
    // Running a finished task again exits 0 and reports it as already done.
    const Outcome again = task({u"1"_s});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains(u"already done"_s)) << again.out.toStdString();
    // A result brought back by copying, its files' times kept: new inodes.
    const QString result2 = work() + u"/results/2"_s;
    // cp -a keeps the timestamps, and renaming the copy back replaces the original with new inodes
    // under the same path.
    ASSERT_EQ(QProcess::execute(u"cp"_s, {u"-a"_s, result2, result2 + u"c"_s}), 0);
    ASSERT_TRUE(QDir(result2).removeRecursively() && QDir().rename(result2 + u"c"_s, result2));

    const Outcome collected = runCli({u"render-collect"_s, work()});
    ASSERT_EQ(collected.status, 0) << collected.err.toStdString();
    const QStringList lines = chapterLines();
    QList<QByteArray> remote;
    std::vector<std::optional<WordTimings>> remoteWords;
    for (const QString& line : lines) {
        remote << contents(audioFile(line));
        // chopped(4) strips ".wav", so the subtitle file sits beside the audio as .srt.
        EXPECT_TRUE(QFileInfo::exists(audioFile(line).chopped(4) + u".srt"_s));
        // Stamped for the audio as placed, which a copy from another file system made anew.
        remoteWords.push_back(WordTimings::read(audioFile(line)));
        EXPECT_TRUE(remoteWords.back() && !remoteWords.back()->words.empty()) << line.toStdString();
    }
    // Collected audio must count as current, so a changed-only render has nothing left to do.
    const Outcome changed = runCli({u"render"_s, u"0"_s, u"--changed-only"_s, u"--subtitles"_s, u"srt"_s});
    EXPECT_TRUE(changed.out.contains(u"All chapters' audio is up to date."_s)) << changed.err.toStdString();
    // A changed-only plan into a fresh folder finds 0 tasks for the same reason.
    const Outcome replanned = runCli({u"render-plan"_s, u"0"_s, u"--out"_s, m_dir.filePath(u"again"_s),
        u"--changed-only"_s, u"--subtitles"_s, u"srt"_s});
    EXPECT_EQ(replanned.out.trimmed(), u"0"_s) << replanned.err.toStdString();

    // Collecting again changes nothing.
    const QByteArray before = runCli({u"list"_s}).out.toUtf8();
    const Outcome twice = runCli({u"render-collect"_s, work()});
    EXPECT_EQ(twice.status, 0) << twice.err.toStdString();
    EXPECT_EQ(runCli({u"list"_s}).out.toUtf8(), before);

    // A local render makes the very same files and sizes.
    ASSERT_EQ(runCli({u"render"_s, u"0"_s, u"--subtitles"_s, u"srt"_s}).status, 0);
    const QStringList local = chapterLines();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(remote[i].isEmpty());
        EXPECT_TRUE(contents(audioFile(local[i])) == remote[i]) << i;
        EXPECT_EQ(sizes(local[i]), sizes(lines[i]));
        EXPECT_FALSE(sizes(lines[i]).section(u'\t', 1, 1).isEmpty());
        const std::optional<WordTimings> localWords = WordTimings::read(audioFile(local[i]));
        ASSERT_TRUE(localWords && remoteWords[size_t(i)]) << i;
        EXPECT_TRUE(sameTimings(*localWords, *remoteWords[size_t(i)])) << i;
    }
}

// The codec and sample rate of an audio file, as ffprobe reads them.
std::pair<QString, int> codecAndRate(const QString& path)
{
    // Asks ffprobe for its stream data as JSON.
    QProcess probe;
    probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_streams"_s, u"-of"_s, u"json"_s, path});
    probe.waitForFinished(60000);
    const QJsonObject stream
        = QJsonDocument::fromJson(probe.readAllStandardOutput()).object()[u"streams"_s].toArray().first().toObject();
    // ffprobe gives sample_rate as a string in JSON, hence the toInt.
    return {stream[u"codec_name"_s].toString(), stream[u"sample_rate"_s].toString().toInt()};
}

TEST_F(RenderFarmTest, AStoredFormatAndQualityMeanTheSameToRenderAndToTheFarm)
{
    makeBook(2);
    // As an older or hand-edited data file has them: the format in capitals,
    // the quality by its beginning. The Chapter page reads them so.
    {
        RecordingPrompt prompt;
        Document document(prompt, nullptr);
        reportDocumentProblemsTo(document, prompt);
        ASSERT_EQ(document.readDataFile(), Document::ReadOutcome::Read);
        for (Chapter& chapter : document.library().books[0].chapters) {
            // The leading space and capitals must still be read as MP3, as the check below
            // confirms.
            chapter.ch_output_format = u" MP3"_s;
            chapter.ch_voice_quality = u"16kHz"_s;
            // Swaps the four-character ".wav" for ".mp3" so the file name matches the format.
            chapter.ch_output_file = chapter.ch_output_file.chopped(4) + u".mp3"_s;
            EXPECT_EQ(chapter.voiceSettings().format, OutputFormat::Mp3);
        }
        ASSERT_TRUE(document.writeDataFile());
    }
    const auto expectMp3At16kHz = [this] {
        for (const QString& line : chapterLines()) {
            EXPECT_EQ(codecAndRate(audioFile(line)), std::pair(u"mp3"_s, 16000)) << line.toStdString();
            // Each file is removed after its check, so the farm path below has to produce the
            // audio anew.
            ASSERT_TRUE(QFile::remove(audioFile(line)));
        }
    };
    const Outcome rendered = runCli({u"render"_s, u"0"_s});
    ASSERT_EQ(rendered.status, 0) << rendered.err.toStdString();
    expectMp3At16kHz();

    // The same settings then go through plan, two tasks and collect, and must give the same codec
    // and rate.
    ASSERT_EQ(plan().status, 0);
    for (const QString& index : {u"0"_s, u"1"_s})
        ASSERT_EQ(task({index}).status, 0);
    const Outcome collected = runCli({u"render-collect"_s, work()});
    ASSERT_EQ(collected.status, 0) << collected.err.toStdString();
    expectMp3At16kHz();
}

TEST_F(RenderFarmTest, AChapterChangedSinceThePlanIsRefusedAndAMissingResultIsReported)
{
    makeBook(3);
    ASSERT_EQ(plan().status, 0);
    // Several tasks in one run: one outside the plan fails it, the others still render.
    const Outcome some = task({u"0"_s, u"7"_s, u"1"_s});
    EXPECT_EQ(some.status, 1);
    EXPECT_TRUE(some.err.contains(u"Task 7 failed"_s)) << some.err.toStdString();
    ASSERT_EQ(results(), (QStringList {u"0"_s, u"1"_s}));
    // Damaged word times cost a result only them, as audio of an older version has none.
    ASSERT_TRUE(write(work() + u"/results/0/audio.wav.words"_s, "quillomat-words 1\nnot the audio's\n"));
    const QStringList lines = chapterLines();
    // Chapter 1's text is rewritten after the plan, so its result is refused when collected;
    // chapter 2 never had a task run.
    ASSERT_TRUE(write(textFile(lines[1]), "Written again after the plan."));

    const Outcome collected = runCli({u"render-collect"_s, work()});
    EXPECT_EQ(collected.status, 1);
    EXPECT_TRUE(collected.err.contains(u"chapter 1 changed since the plan"_s)) << collected.err.toStdString();
    EXPECT_TRUE(collected.err.contains(u"Chapter 2: no result"_s)) << collected.err.toStdString();
    const QStringList after = chapterLines();
    // Chapter 0's audio is placed without its damaged word times, and its WAV size is filled in.
    EXPECT_TRUE(QFileInfo::exists(audioFile(after[0])));
    EXPECT_FALSE(QFileInfo::exists(audioFile(after[0]) + u".words"_s));
    EXPECT_FALSE(sizes(after[0]).section(u'\t', 1, 1).isEmpty());
    for (const int untouched : {1, 2}) {
        EXPECT_FALSE(QFileInfo::exists(audioFile(after[untouched])));
        // Refused and missing chapters keep their "list" rows exactly as before.
        EXPECT_EQ(after[untouched], lines[untouched]);
    }
}

TEST_F(RenderFarmTest, TwoRunsOfOneTaskAtOnceLeaveOneResult)
{
    makeBook(1);
    ASSERT_EQ(plan().status, 0);
    // Two processes start the same task at once, both with the second machine's environment.
    QProcess runs[2];
    for (QProcess& run : runs) {
        run.setProcessEnvironment(m_other);
        run.start(QStringLiteral(QUILL_CLI_BINARY), {u"render-task"_s, work(), u"0"_s});
    }
    int rendered = 0;
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        // Only a run that actually rendered prints "Task 0 done"; the other still exits 0.
        rendered += run.readAllStandardOutput().contains("Task 0 done") ? 1 : 0;
    }
    // Exactly one render wins, and the result folder holds one set of files.
    EXPECT_EQ(rendered, 1);
    EXPECT_EQ(results(), QStringList {u"0"_s});
    EXPECT_EQ(QDir(work() + u"/results/0"_s).entryList(QDir::Files).size(), 4); // audio, word times, record, result
    EXPECT_EQ(runCli({u"render-collect"_s, work()}).status, 0);
}

TEST_F(RenderFarmTest, DamagedOrForeignTasksAreRefused)
{
    makeBook(1);
    ASSERT_EQ(plan().status, 0);
    const QString taskFile = work() + u"/tasks/0.json"_s;
    const QByteArray good = contents(taskFile);
    const QJsonObject object = QJsonDocument::fromJson(good).object();
    // Returns the good task JSON with `key` set to `value`, or with the key removed when `value`
    // is undefined.
    const auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject changed = object;
        if (value.isUndefined())
            changed.remove(key);
        else
            changed[key] = value;
        return QJsonDocument(changed).toJson();
    };
    struct Case
    {
        const char* name;
        QString file;
        QByteArray content;
        QStringList arguments;
        QString message;
    };
    const QString text = work() + u"/tasks/0.txt"_s;
    const QString otherHash = QString(64, u'a');
    // Each case replaces either the task file or the chapter text with broken content, or leaves
    // both intact (an empty `file`) and passes bad indices instead.
    const Case cases[] = {
        {"not JSON", taskFile, "{\"format\": ", {u"0"_s}, u"is damaged"_s},
        {"another version", taskFile, with(u"version"_s, 99), {u"0"_s}, u"another version"_s},
        {"no fingerprint", taskFile, with(u"fingerprint"_s, QJsonValue::Undefined), {u"0"_s}, u"\"fingerprint\""_s},
        {"speed out of range", taskFile, with(u"speed"_s, 11), {u"0"_s}, u"\"speed\""_s},
        {"another index", taskFile, with(u"index"_s, 3), {u"0"_s}, u"\"index\""_s},
        {"settings changed", taskFile, with(u"volume"_s, 50), {u"0"_s}, u"does not match its fingerprint"_s},
        {"another voice", taskFile, with(u"voice"_s, u"Zz No Such Voice"_s), {u"0"_s}, u"does not match"_s},
        {"voice only where planned", taskFile, with(u"voiceFound"_s, u"Zz Elsewhere"_s), {u"0"_s},
            u"\"Zz Elsewhere\" (espeak-ng) is not installed on this machine"_s},
        {"text changed", text, "Another text.", {u"0"_s}, u"not the text the task was planned with"_s},
        {"outside the plan", {}, {}, {u"1"_s}, u"no task 1"_s},
        {"not a number", {}, {}, {u"x"_s}, u"whole number"_s},
        {"a bad index among good ones", {}, {}, {u"0"_s, u"-1"_s}, u"whole number"_s},
        {"no index", {}, {}, {}, u"Usage:"_s},
    };
    const QByteArray goodText = contents(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good task file and text are restored before every case, so no case sees another
        // case's damage.
        ASSERT_TRUE(write(taskFile, good) && write(text, goodText));
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(write(c.file, c.content));
        }
        const Outcome refused = task(c.arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains(c.message)) << refused.err.toStdString();
        // A refused task must not leave even a partial result folder.
        EXPECT_TRUE(results().isEmpty()) << results().join(u' ').toStdString();
    }
    // A plan never goes into a folder that holds something.
    const Outcome replanned = plan();
    EXPECT_EQ(replanned.status, 1);
    EXPECT_TRUE(replanned.err.contains(u"is not empty"_s)) << replanned.err.toStdString();
}

TEST_F(RenderFarmTest, AVoiceMissingOnTheRenderingMachineIsAClearError)
{
    makeBook(1);
    {
        RecordingPrompt prompt;
        Document document(prompt, nullptr, DocumentPaths {});
        reportDocumentProblemsTo(document, prompt);
        // Any read outcome other than Failed is accepted here.
        ASSERT_NE(document.readDataFile(), Document::ReadOutcome::Failed);
        document.library().books[0].chapters[0].ch_voice_name = u"Zz No Such Voice"_s;
        ASSERT_TRUE(document.writeDataFile());
    }
    // Planning succeeds on this machine; only the task on the second machine checks whether the
    // voice is installed.
    ASSERT_EQ(plan().status, 0);
    const Outcome refused = task({u"0"_s});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(u"\"Zz No Such Voice\" is not installed on this machine"_s))
        << refused.err.toStdString();
    EXPECT_TRUE(results().isEmpty());
}

// Rules that grow the text past their bound stop "render" with the rule's
// file and line, and a task of a plan on the machine that renders it; no
// audio is made either way.
TEST_F(RenderFarmTest, RulesThatGrowTheTextTooFarStopRenderAndTasks)
{
    makeBook(1);
    // The first rule turns "a" into "aa", and each of the 40 following lines doubles it again, so
    // after line n the a has become 2^n a's.
    QByteArray growing = "a\taa\tregex\n";
    for (int i = 0; i < 40; ++i)
        growing += "aa\taaaa\tregex\n";
    // The global rule file's folder may not exist in a fresh profile.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(PronunciationFiles::globalFile()).path()));
    ASSERT_TRUE(write(PronunciationFiles::globalFile(), growing));
    // "Chapter 0. It is short.": 23 characters may become 4 × 23 + 4096; the a of
    // "Chapter" passes that as 2^13 a's, on line 13.
    const Outcome rendered = runCli({u"render"_s, u"0"_s});
    EXPECT_EQ(rendered.status, 1);
    EXPECT_TRUE(rendered.err.contains(u"on line 13 of "_s + PronunciationFiles::globalFile()))
        << rendered.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(audioFile(chapterLines().front())));

    ASSERT_EQ(plan().status, 0);
    const Outcome refused = task({u"0"_s});
    EXPECT_EQ(refused.status, 1);
    // The task's error names the rule's pattern in curly quotes and says the text has become too
    // long.
    EXPECT_TRUE(refused.err.contains(u"\u201Caa\u201D on line"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"too long to speak"_s)) << refused.err.toStdString();
    EXPECT_TRUE(results().isEmpty());
}

} // namespace
