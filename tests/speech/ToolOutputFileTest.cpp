#include "audio/ToolOutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void age(const QString& path, int seconds)
{
    const timespec when[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, 0), 0) << path.toStdString();
}

void make(const QString& path, int ageSeconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half an encoding");
    file.close();
    if (ageSeconds > 0)
        age(path, ageSeconds);
}

QStringList hidden(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A killed export's temporary file goes; a live one, a fresh one, and files
// that are not ours stay, however old.
TEST(ToolOutputFileTest, RemovesOnlyTheLeftoversOfDeadWriters)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"ch1.wav.m4a"_s);

    // A process that dies while its tool writes: no destructor runs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* output = new ToolOutputFile(target);
        const QString name = output->path(); // as the tool is given it
        ::kill(::getpid(), output->isValid() && QFile::exists(name) ? SIGKILL : SIGTERM);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QStringList killed = hidden(dir.path());
    ASSERT_EQ(killed.size(), 1);
    age(dir.filePath(killed.front()), 3600);

    const ToolOutputFile live(target);
    ASSERT_TRUE(live.isValid());
    age(live.path(), 3600); // a long, quiet run is still running

    make(dir.filePath(u".ch1.wav.m4a-Ab12Cd.part"_s), 3600); // planted leftover
    make(dir.filePath(u".ch1.wav.m4a-Zz99Yy.part"_s), 0); // fresh: may be written by a lockless file system
    const QStringList notOurs {u".ch2.wav.m4a-Ab12Cd.part"_s, u".ch1.wav.m4a-Ab12Cd.partial"_s,
        u".ch1.wav.m4a-too-long-name.part"_s, u"ch1.wav.m4a"_s};
    for (const QString& name : notOurs)
        make(dir.filePath(name), 3600);

    EXPECT_EQ(ToolOutputFile::removeStale(target), 2);
    QStringList expected = notOurs;
    expected << QFileInfo(live.path()).fileName() << u".ch1.wav.m4a-Zz99Yy.part"_s;
    expected.sort();
    EXPECT_EQ(hidden(dir.path()), expected);
}

// The lock lasts through the commit; the committed file is the target.
TEST(ToolOutputFileTest, CommitReplacesTheTargetAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"book.m4b"_s);
    make(target, 0);
    {
        ToolOutputFile output(target);
        ASSERT_TRUE(output.isValid());
        QFile file(output.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
        file.close();
        ASSERT_TRUE(output.commit());
    }
    EXPECT_EQ(hidden(dir.path()), QStringList {u"book.m4b"_s});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
}

} // namespace
