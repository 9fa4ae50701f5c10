#include "base/FileStamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Records already on disk name their files in these texts: they must read the
// same as before the stamp was one function (render records and voice checks
// as QFileInfo gave them, word times and cached encodings as stat gives them).
TEST(FileStampTest, TheTextsAreTheOnesTheRecordsOnDiskHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chapter.wav"_s);
    writeFile(path, QByteArray(1234, 'a'));
    // A time with nanoseconds below the millisecond, which the millisecond text drops.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 987'654'321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

    const std::optional<FileStamp> stamp = FileStamp::of(path);
    ASSERT_TRUE(stamp);
    const QFileInfo info(path);
    EXPECT_EQ(stamp->sizeAndMilliseconds(), u"1234 %1"_s.arg(info.lastModified().toMSecsSinceEpoch()));
    EXPECT_EQ(stamp->sizeAndMilliseconds(), u"1234 1700000000987"_s);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(stamp->identity(), u"1234:1700000000987654321:%1"_s.arg(quint64(st.st_ino)));
    EXPECT_EQ(FileStamp::fromIdentity(stamp->identity()), stamp);
}

TEST(FileStampTest, OnlyARegularFileHasOne)
{
    QTemporaryDir dir;
    EXPECT_FALSE(FileStamp::of(dir.filePath(u"missing.wav"_s)));
    EXPECT_FALSE(FileStamp::of(dir.path()));
    EXPECT_FALSE(FileStamp::of(QString()));
    const QString target = dir.filePath(u"audio.wav"_s);
    writeFile(target, "RIFF");
    // A link is followed, as reading the file does.
    ASSERT_TRUE(QFile::link(target, dir.filePath(u"link.wav"_s)));
    EXPECT_EQ(FileStamp::of(dir.filePath(u"link.wav"_s)), FileStamp::of(target));

    for (const QString& text : {u""_s, u"1:2"_s, u"1:2:3:4"_s, u"a:2:3"_s, u"1:b:3"_s, u"1:2:c"_s})
        EXPECT_FALSE(FileStamp::fromIdentity(text)) << text.toStdString();
}

// A file carried to another machine keeps its size and its time to the
// millisecond, not its inode nor always its nanoseconds.
TEST(FileStampTest, ACarriedFileIsTheSameBySizeAndMilliseconds)
{
    const FileStamp here {100, 1'700'000'000'123'456'789, 42};
    EXPECT_TRUE(here.sameSizeAndMilliseconds({100, 1'700'000'000'123'000'000, 7}));
    EXPECT_FALSE(here.sameSizeAndMilliseconds({100, 1'700'000'000'124'000'000, 42}));
    EXPECT_FALSE(here.sameSizeAndMilliseconds({101, 1'700'000'000'123'456'789, 42}));
}

} // namespace
