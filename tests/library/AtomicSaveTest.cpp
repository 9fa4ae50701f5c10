// Killing the program while it saves must leave the old file or the new one,
// never a mix. A child copy of this test program saves two different
// libraries (or configurations) in turn until it is killed at a random moment.

#include "LibraryTestSupport.h"

#include "library/Configuration.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"
#include "support/RecordingPrompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr char kTargetVariable[] = "QUILL_ATOMIC_CHILD_TARGET";
constexpr char kKindVariable[] = "QUILL_ATOMIC_CHILD_KIND";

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

// While the child saves over and over, the file is read again and again:
// every read must see one complete save. (What a reader sees at any moment is
// what a kill at that moment would leave behind.) Then the child is killed at
// a random moment and the file must still be one complete save.
void killWritersAndCheck(const QString& kind, const QString& target, const std::vector<QByteArray>& allowed)
{
    for (int round = 0; round < 2; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kTargetVariable), target);
        env.insert(QLatin1String(kKindVariable), kind);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=AtomicSave.DISABLED_ChildWriter"_s});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The child says "ready" once its first save is complete.
        QByteArray output;
        while (!output.contains("ready") && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("ready")) << output.constData();

        QElapsedTimer watching;
        watching.start();
        int reads = 0;
        const qint64 watchFor = QRandomGenerator::global()->bounded(300, 700);
        while (watching.elapsed() < watchFor) {
            const QByteArray bytes = readTestFile(target);
            ++reads;
            ASSERT_TRUE(isOneOf(bytes, allowed))
                << kind.toStdString() << " read " << reads << ": " << bytes.size() << " bytes";
        }
        child.kill();
        child.waitForFinished(10000);
        EXPECT_GT(reads, 3);
        ASSERT_TRUE(isOneOf(readTestFile(target), allowed)) << kind.toStdString() << " round " << round;
    }
}

} // namespace

TEST(AtomicSave, DISABLED_ChildWriter)
{
    const QString target = qEnvironmentVariable(kTargetVariable);
    const QString kind = qEnvironmentVariable(kKindVariable);
    ASSERT_FALSE(target.isEmpty());
    RecordingPrompt prompt;
    if (kind == u"data"_s) {
        const Library a = libraryA();
        const Library b = libraryB();
        Document doc(prompt, nullptr, DocumentPaths {target, {}});
        reportDocumentProblemsTo(doc, prompt);
        for (int i = 0;; ++i) {
            doc.library() = (i % 2 == 0) ? a : b;
            ASSERT_TRUE(doc.writeDataFile());
            if (i == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    } else if (kind == u"backups"_s) {
        // Every save is a session's first: each keeps the file it replaces.
        const Library a = libraryA();
        const Library b = libraryB();
        for (int i = 0;; ++i) {
            Document doc(prompt, nullptr, DocumentPaths {target, {}});
            reportDocumentProblemsTo(doc, prompt);
            doc.setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
            ASSERT_NE(doc.readDataFile(), Document::ReadOutcome::Failed);
            doc.library() = (i % 2 == 0) ? a : b;
            ASSERT_TRUE(doc.writeDataFile());
            if (i == 1) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    } else {
        const Configuration a = confWithVoice('a');
        const Configuration b = confWithVoice('b');
        for (int i = 0;; ++i) {
            Configuration conf = (i % 2 == 0) ? a : b;
            ASSERT_TRUE(conf.writeConfFile(target));
            if (i == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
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
