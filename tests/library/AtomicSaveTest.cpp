// Killing the program while it saves must leave the old file or the new one,
// never a mix. A child copy of this test program saves two different
// libraries (or configurations) in turn; when told, it stops inside a save, at
// a chosen call that puts the save on disk, and says so; there it is killed.

#include "LibraryTestSupport.h"

#include "base/AtomicSaveSync.h"
#include "library/Configuration.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"
#include "support/RecordingPrompt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char kTargetVariable[] = "QUILL_ATOMIC_CHILD_TARGET";
constexpr char kKindVariable[] = "QUILL_ATOMIC_CHILD_KIND";
constexpr char kStopAtVariable[] = "QUILL_ATOMIC_CHILD_STOP_AT";
// Saves the parent reads alongside before it tells the child to stop.
constexpr int kSavesWatched = 10;

Library libraryA()
{
    return makeLibrary(60, 20);
}

Library libraryB()
{
    return makeLibrary(40, 25);
}

Configuration confWithVoice(char fill)
{
    Configuration conf;
    // The same in parent and child, whatever their profiles say.
    conf.cnf_dir = u"/tmp/books"_s;
    conf.cnf_user = u"reader"_s;
    conf.cnf_voice_name = QString(1'000'000, QLatin1Char(fill));
    return conf;
}

bool isOneOf(const QByteArray& bytes, const std::vector<QByteArray>& allowed)
{
    return std::find(allowed.begin(), allowed.end(), bytes) != allowed.end();
}

// The child's side: one line to the parent.
void announce(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

// Sync calls left until the child stops inside a save; 0: not told to stop.
int g_syncsUntilStop = 0;
// The save under way: even ones write the first content, odd ones the second.
int g_saveIndex = 0;

int syncUntilStopped(int fd)
{
    if (g_syncsUntilStop > 0 && --g_syncsUntilStop == 0) {
        // The parent kills this process here, in the middle of a save.
        announce(QByteArray("inside " + QByteArray::number(g_saveIndex)).constData());
        for (;;)
            ::pause();
    }
    return ::fsync(fd);
}

// Between two saves: once the parent has written to the child's input, the
// next saves count their sync calls down to the one to stop at.
void stopWhenTold()
{
    pollfd input {STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    if (g_syncsUntilStop == 0 && ::poll(&input, 1, 0) == 1 && ::read(STDIN_FILENO, &byte, 1) == 1)
        g_syncsUntilStop = qEnvironmentVariableIntValue(kStopAtVariable);
}

// Reads what the child said until it has said `line` (or ended).
bool waitForLine(QProcess& child, QByteArray& output, const QByteArray& line, int count = 1)
{
    while (output.count(line) < count && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    return output.count(line) >= count;
}

// While the child saves over and over, the file is read again and again:
// every read must see one complete save. (What a reader sees at any moment is
// what a kill at that moment would leave behind.) Then the child is told to
// stop inside a save, at its first sync call (the new content written, not yet
// in place: the old content stays) and at its second (the new content in
// place, the folder not yet synced; for the backups, the old content kept
// under a second name, not yet replaced); killed there, the file must be
// that complete save. `allowed` holds the content of even saves, then odd ones.
void killWritersAndCheck(const QString& kind, const QString& target, const std::vector<QByteArray>& allowed)
{
    for (const int stopAt : {1, 2}) {
        SCOPED_TRACE(kind.toStdString() + " stopped at sync call " + std::to_string(stopAt));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kTargetVariable), target);
        env.insert(QLatin1String(kKindVariable), kind);
        env.insert(QLatin1String(kStopAtVariable), QString::number(stopAt));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=AtomicSave.DISABLED_ChildWriter"_s});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The child says "ready" once its first save is complete, then "saved" after each.
        QByteArray output;
        ASSERT_TRUE(waitForLine(child, output, "ready")) << output.constData();

        const qsizetype savedBefore = output.count("saved");
        int reads = 0;
        while (output.count("saved") - savedBefore < kSavesWatched || reads < kSavesWatched) {
            const QByteArray bytes = readTestFile(target);
            ++reads;
            ASSERT_TRUE(isOneOf(bytes, allowed)) << "read " << reads << ": " << bytes.size() << " bytes";
            ASSERT_EQ(child.state(), QProcess::Running) << output.constData();
            child.waitForReadyRead(0);
            output += child.readAllStandardOutput();
        }

        ASSERT_EQ(child.write("s"), 1);
        ASSERT_TRUE(child.waitForBytesWritten(10000));
        ASSERT_TRUE(waitForLine(child, output, "inside")) << output.constData();
        bool ok = false;
        const int saving = output.mid(output.indexOf("inside ") + 7).split('\n').front().toInt(&ok);
        ASSERT_TRUE(ok) << output.constData();
        const bool replaced = stopAt == 2 && kind != u"backups"_s;
        const QByteArray& expected = allowed[size_t(replaced ? saving % 2 : (saving + 1) % 2)];
        // (Compared whole: a mismatch need not print a megabyte.)
        EXPECT_TRUE(readTestFile(target) == expected);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_TRUE(readTestFile(target) == expected);
    }
}

} // namespace

TEST(AtomicSave, DISABLED_ChildWriter)
{
    const QString target = qEnvironmentVariable(kTargetVariable);
    const QString kind = qEnvironmentVariable(kKindVariable);
    ASSERT_FALSE(target.isEmpty());
    AtomicSaveSync::replace(&syncUntilStopped);
    RecordingPrompt prompt;
    const Library a = libraryA();
    const Library b = libraryB();
    const Configuration confA = confWithVoice('a');
    const Configuration confB = confWithVoice('b');
    std::function<bool(int)> save;
    int readyAfter = 0;
    std::optional<Document> doc;
    if (kind == u"data"_s) {
        doc.emplace(prompt, nullptr, DocumentPaths {target, {}});
        reportDocumentProblemsTo(*doc, prompt);
        save = [&](int i) {
            doc->library() = (i % 2 == 0) ? a : b;
            return doc->writeDataFile();
        };
    } else if (kind == u"backups"_s) {
        // Every save is a session's first: each keeps the file it replaces.
        save = [&](int i) {
            Document session(prompt, nullptr, DocumentPaths {target, {}});
            reportDocumentProblemsTo(session, prompt);
            session.setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
            if (session.readDataFile() == Document::ReadOutcome::Failed)
                return false;
            session.library() = (i % 2 == 0) ? a : b;
            return session.writeDataFile();
        };
        readyAfter = 1;
    } else {
        save = [&](int i) {
            Configuration conf = (i % 2 == 0) ? confA : confB;
            return conf.writeConfFile(target);
        };
    }
    for (int i = 0;; ++i) {
        g_saveIndex = i;
        ASSERT_TRUE(save(i)) << "save " << i;
        if (i == readyAfter)
            announce("ready");
        if (i >= readyAfter)
            announce("saved");
        stopWhenTold();
    }
}

TEST(AtomicSave, KillingTheProgramDuringASaveLeavesTheOldOrTheNewDataFile)
{
    QTemporaryDir dir;
    Library a = libraryA();
    Library b = libraryB();
    const std::vector<QByteArray> allowed {LibraryDataFile::format(a), LibraryDataFile::format(b)};
    killWritersAndCheck(u"data"_s, dir.filePath(u"quill.dat"_s), allowed);

    // And what is left reads back completely.
    Library back;
    LibraryDataFile::read(readTestFile(dir.filePath(u"quill.dat"_s)), back);
    EXPECT_TRUE(back.books == a.books || back.books == b.books);
}

TEST(AtomicSave, KillingTheProgramWhileItKeepsBackupsLeavesOnlyCompleteFiles)
{
    QTemporaryDir dir;
    Library a = libraryA();
    Library b = libraryB();
    const std::vector<QByteArray> allowed {LibraryDataFile::format(a), LibraryDataFile::format(b)};
    const QString target = dir.filePath(u"quill.dat"_s);
    killWritersAndCheck(u"backups"_s, target, allowed);

    // Each backup is one whole earlier save, and the newest are kept.
    const std::vector<LibraryBackup> backups = LibraryBackups(target).list();
    ASSERT_FALSE(backups.empty());
    // (One more when the kill came between a save and the pruning after it.)
    EXPECT_LE(backups.size(), std::size_t(LibraryBackups::kKeepNewest) + 1);
    for (const LibraryBackup& backup : backups)
        EXPECT_TRUE(isOneOf(readTestFile(backup.path), allowed)) << backup.path.toStdString();
}

TEST(AtomicSave, KillingTheProgramDuringASaveLeavesTheOldOrTheNewConfiguration)
{
    QTemporaryDir dir;
    Configuration a = confWithVoice('a');
    Configuration b = confWithVoice('b');
    killWritersAndCheck(u"conf"_s, dir.filePath(u"quill.cnf"_s), {a.formatConf(), b.formatConf()});
}
