#include "render/RenderTempFile.h"
#include "audio/WavFileStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the last change of `path` to `seconds` ago.
void age(const QString& path, int seconds)
{
    const timespec when[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, 0), 0) << path.toStdString();
}

void make(const QString& path, const QByteArray& bytes, int ageSeconds = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (ageSeconds > 0)
        age(path, ageSeconds);
}

QString baseOf(const QString& wavPath)
{
    return wavPath.chopped(4);
}

QStringList ours(const QString& folder)
{
    return QDir(folder).entryList({u"KEL*"_s}, QDir::Files, QDir::Name);
}

const QByteArray kWavHead("RIFF\x24\0\0\0WAVEfmt ", 16);

class RenderTempFileTest : public ::testing::Test
{
protected:
    void TearDown() override { RenderTempFile::setBeforeLockHook({}); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Every job of a batch clears leftovers when it starts, in the same folder;
// none may take a starting job's file for one, however late its lock comes.
TEST_F(RenderTempFileTest, JobsStartingTogetherInOneFolderKeepTheirFiles)
{
    RenderTempFile::setBeforeLockHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    std::atomic<bool> done = false;
    std::atomic<int> removed = 0;
    std::thread cleaner([&] {
        while (!done)
            removed += RenderTempFile::removeStale(m_dir.path());
    });
    const AudioFormat format(16000, 1);
    std::vector<std::thread> jobs;
    std::atomic<int> made = 0;
    for (int job = 0; job < 4; ++job) {
        jobs.emplace_back([&, job] {
            removed += RenderTempFile::removeStale(m_dir.path());
            const QString target = path(u"chapter%1.wav"_s.arg(job));
            RenderTempFile temp(target);
            if (!temp.isValid())
                return;
            const auto stream = WavFileStream::create(temp.wavPath(), format);
            const std::vector<qint16> silence(1600 * (job + 1));
            if (!stream || !stream->write(silence.data(), qsizetype(silence.size()), {}))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (stream->close() && QFile::rename(temp.wavPath(), target))
                ++made;
        });
    }
    for (std::thread& job : jobs)
        job.join();
    done = true;
    cleaner.join();
    EXPECT_EQ(made, 4);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(ours(m_dir.path()).isEmpty()) << ours(m_dir.path()).join(u' ').toStdString();
}

// Past 4 GB the WAV is replaced by its RF64 copy; the set stays locked, so a
// quiet job whose owner cannot be asked (another machine) is not cleared.
TEST_F(RenderTempFileTest, TheLockOutlivesTheSwitchToRf64)
{
    RenderTempFile temp(path(u"chapter.wav"_s));
    ASSERT_TRUE(temp.isValid());
    const auto stream = WavFileStream::create(temp.wavPath(), AudioFormat(16000, 1), nullptr, 1000);
    const std::vector<qint16> samples(800);
    ASSERT_TRUE(stream->write(samples.data(), 800, {}));
    ASSERT_TRUE(stream->isRf64());
    const QString lock = baseOf(temp.wavPath()) + u".lock"_s;
    make(lock, "4242 another-machine/pid:[1]\n", 3600);
    age(temp.wavPath(), 3600);

    EXPECT_EQ(RenderTempFile::removeStale(m_dir.path()), 0);
    EXPECT_TRUE(QFile::exists(temp.wavPath()));
    ASSERT_TRUE(stream->close());
    temp.remove();
    EXPECT_TRUE(ours(m_dir.path()).isEmpty());
}

TEST_F(RenderTempFileTest, OnlyTheLeftoversOfJobsThatAreGoneAreCleared)
{
    // A job killed in the middle of its RF64 switch and its MP3.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* temp = new RenderTempFile(path(u"killed.wav"_s));
        QFile::copy(temp->wavPath(), temp->wavPath() + u".rf64"_s);
        QFile::copy(temp->wavPath(), temp->mp3Path());
        ::_exit(temp->isValid() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const QStringList killed = ours(m_dir.path());
    ASSERT_EQ(killed.size(), 4) << killed.join(u' ').toStdString();

    // Unlocked sets whose owner cannot be asked: one quiet for an hour, one
    // that changed just now (on a file system without locks it may be running).
    make(path(u"KEL0A01.tmp.lock"_s), "77 another-machine/pid:[1]\n", 3600);
    make(path(u"KEL0A01.tmp.wav"_s), kWavHead, 3600);
    make(path(u"KEL0A02.tmp.lock"_s), "77 another-machine/pid:[1]\n", 3600);
    make(path(u"KEL0A02.tmp.wav"_s), kWavHead);
    // An older version's sets, without a lock file: quiet, and fresh.
    make(path(u"KEL0B01.tmp.wav"_s), kWavHead, 3600);
    make(path(u"KEL0B01.tmp.wav.rf64"_s), "RF64", 3600);
    make(path(u"KEL0B02.tmp.wav"_s), kWavHead);
    // Not ours, whatever the name.
    make(path(u"KEL0C01.tmp.wav"_s), "my own notes", 3600);
    make(path(u"KEL0C02.tmp"_s), "a chapter's text", 3600);
    make(path(u"notes.tmp.wav"_s), kWavHead, 3600);
    // A job running in this process.
    const RenderTempFile running(path(u"chapter.wav"_s));
    ASSERT_TRUE(running.isValid());
    age(running.wavPath(), 3600);

    EXPECT_EQ(RenderTempFile::removeStale(m_dir.path()), 3);
    QStringList expected
        = {u"KEL0A02.tmp.lock"_s, u"KEL0A02.tmp.wav"_s, u"KEL0B02.tmp.wav"_s, u"KEL0C01.tmp.wav"_s, u"KEL0C02.tmp"_s,
            QFileInfo(running.wavPath()).fileName(), QFileInfo(baseOf(running.wavPath()) + u".lock"_s).fileName()};
    expected.sort();
    EXPECT_EQ(ours(m_dir.path()), expected);
}

} // namespace
