#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RegularFileTest, ReadsARegularFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"text.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(200000, 'x'); // more than one read
    file.write(bytes);
    file.close();
    QString error;
    const std::optional<QByteArray> read = RegularFile::read(path, 200000, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, bytes);

    EXPECT_FALSE(RegularFile::read(path, 199999, &error));
    EXPECT_EQ(error, path + u" is larger than 199999 bytes, the most that is read from such a file"_s);
}

// Every refusal comes at once (a FIFO without a writer must not hang) and
// names the file and what is wrong with it.
TEST(RegularFileTest, RefusesWhatIsNotARegularFileAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"book.epub"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        {u"/dev/zero"_s, u"/dev/zero is not a regular file"_s},
        {fifo, fifo + u" is not a regular file"_s},
        {dir.path(), dir.path() + u" is a folder, not a file"_s},
        {dir.filePath(u"missing"_s), dir.filePath(u"missing"_s) + u" does not exist"_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        QString error;
        EXPECT_FALSE(RegularFile::read(test.path, 1 << 20, &error));
        EXPECT_EQ(error, test.error);
        QFile file;
        EXPECT_FALSE(RegularFile::open(file, test.path, 1 << 20, &error));
        EXPECT_FALSE(file.isOpen());
    }
}

// A file may claim a size of 0 (as /proc files do) or grow while it is read:
// the limit holds for what is actually read.
TEST(RegularFileTest, TheLimitHoldsWhateverSizeTheFileClaims)
{
    struct stat info
    {
    };
    ASSERT_EQ(::stat("/proc/self/maps", &info), 0);
    ASSERT_EQ(info.st_size, 0);
    QString error;
    EXPECT_FALSE(RegularFile::read(u"/proc/self/maps"_s, 64, &error));
    EXPECT_EQ(error, u"/proc/self/maps is larger than 64 bytes, the most that is read from such a file"_s);
    const std::optional<QByteArray> maps = RegularFile::read(u"/proc/self/maps"_s, 64 << 20, &error);
    ASSERT_TRUE(maps) << error.toStdString();
    EXPECT_GT(maps->size(), 64);
}

} // namespace
