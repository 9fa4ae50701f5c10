#include "base/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kLockName = u"phkXnhr_Zpjirhmi"_s;

QString lockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + kLockName;
}

// True when some process holds a flock on the program's lock file (read from
// /proc/locks, so looking does not disturb the lock).
bool lockIsHeld()
{
    struct stat info = {};
    if (::stat(QFile::encodeName(lockPath()).constData(), &info) != 0)
        return false;
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inodeSuffix = ':' + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ' ';
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.contains("FLOCK") && line.contains(inodeSuffix))
            return true;
    }
    return false;
}

bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

void startProgram(QProcess& process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QUILLOMAT_NONINTERACTIVE"_s, u"1"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILL_DESKTOP_BINARY), {});
    ASSERT_TRUE(process.waitForStarted(10000));
}

TEST(SingleInstance, LockIsExclusiveAndReleasedOnDestruction)
{
    {
        SingleInstance first(kLockName);
        EXPECT_TRUE(first.isOnlyInstance());
        EXPECT_TRUE(lockIsHeld());
    }
    EXPECT_FALSE(lockIsHeld());
    SingleInstance again(kLockName);
    EXPECT_TRUE(again.isOnlyInstance());
}

TEST(SingleInstance, SecondCopyIsRefusedFirstUnaffectedKilledCopyBlocksNothing)
{
    QProcess first;
    startProgram(first);
    ASSERT_TRUE(waitFor(lockIsHeld)) << first.readAllStandardError().toStdString();

    QProcess second;
    startProgram(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(
        second.readAllStandardError().contains("Velmoro KEL: There is already an instance of the applciation running.\n"
                                               "Please use the task bar and switch to it"));

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(lockIsHeld());

    // A copy that is killed outright leaves nothing behind that blocks the next start.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_FALSE(lockIsHeld());

    // The next copy starts in full: on a first start it saves its new library.
    const QString dataFile
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillomat/quill.dat"_s;
    QFile::remove(dataFile);
    QProcess third;
    startProgram(third);
    ASSERT_TRUE(waitFor(lockIsHeld));
    // A sanitizer build starts slowly: a minute before giving up.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dataFile); }, 60000)) << third.readAllStandardError().toStdString();
    EXPECT_EQ(third.state(), QProcess::Running);

    // Asked to stop, the program closes its window and ends cleanly.
    third.terminate();
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
}

} // namespace
