// A save on a full disk must fail as a whole: the file on disk stays byte for
// byte, the user hears about it, and the work in memory stays. The disk is made
// full for real: files of this process may not grow past a few bytes.

#include "DocumentFixture.h"

#include "base/AtomicSave.h"
#include "base/AtomicSaveSync.h"
#include "cli/common/LibraryCommandLine.h"
#include "library/TableOfContents.h"
#include "support/FileSizeLimit.h"

#include <QTextStream>

#include <cerrno>
#include <functional>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr rlim_t kRoomLeft = 64;
const QByteArray kOldBytes = "the user's old file\r\n";

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Stands in for fsync: notes what each call synced, and fails with
// `failWith` when that is set.
struct SyncSpy
{
    struct Call
    {
        bool folder = false;
        QByteArray target; // the saved file's content at the time
    };

    static inline QString target;
    static inline int failWith = 0;
    static inline std::vector<Call> calls;

    static int sync(int fd)
    {
        struct stat status
        {
        };
        ::fstat(fd, &status);
        calls.push_back({S_ISDIR(status.st_mode), readTestFile(target)});
        if (failWith == 0)
            return 0;
        errno = failWith;
        return -1;
    }

    explicit SyncSpy(const QString& path)
        : m_previous(AtomicSaveSync::replace(&SyncSpy::sync))
    {
        target = path;
        failWith = 0;
        calls.clear();
    }
    ~SyncSpy() { AtomicSaveSync::replace(m_previous); }
    Q_DISABLE_COPY_MOVE(SyncSpy)

private:
    AtomicSaveSync::Function m_previous;
};

} // namespace

TEST(AtomicSaveTest, WritesTheWholeFileAndFailsCleanlyWhenTheDiskIsFull)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a/b/file.txt"_s);
    const QByteArray big(100'000, 'x');
    ASSERT_TRUE(saveFileAtomically(path, big)); // folders are made on demand
    EXPECT_EQ(readTestFile(path), big);

    QString reason;
    {
        const FileSizeLimit full(kRoomLeft);
        EXPECT_FALSE(saveFileAtomically(path, QByteArray(1000, 'y'), &reason));
        // Smaller than the buffer: only the flush can fail, as on a nearly full disk.
        EXPECT_FALSE(saveFileAtomically(path, QByteArray(kRoomLeft + 1, 'z')));
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readTestFile(path), big);
    EXPECT_EQ(filesIn(dir.filePath(u"a/b"_s)), QStringList {u"file.txt"_s}); // no temporary left

    // A writer that cannot produce its content saves nothing either.
    EXPECT_FALSE(saveFileAtomically(path, [](QIODevice& device) { return device.write("half") < 0; }));
    EXPECT_EQ(readTestFile(path), big);
}

// A disk that takes the writes but not the sync (a full disk on some file
// systems, a failing device): the save fails with the system's own reason.
TEST(AtomicSaveTest, AFailedSyncKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"file.txt"_s);
    ASSERT_TRUE(saveFileAtomically(path, kOldBytes));
    const SyncSpy spy(path);
    for (const int error : {ENOSPC, EIO, EDQUOT}) {
        SCOPED_TRACE(error);
        SyncSpy::failWith = error;
        QString reason;
        EXPECT_FALSE(saveFileAtomically(path, QByteArray("new content"), &reason));
        EXPECT_EQ(reason, qt_error_string(error));
        EXPECT_EQ(readTestFile(path), kOldBytes);
        EXPECT_EQ(filesIn(dir.path()), QStringList {u"file.txt"_s});
    }
}

// A save survives a power cut only once the folder's entry for the renamed
// file is on disk too: the folder is synced after the new file is in place.
TEST(AtomicSaveTest, TheFolderIsSyncedOnceTheNewFileIsInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"file.txt"_s);
    ASSERT_TRUE(saveFileAtomically(path, kOldBytes));
    const SyncSpy spy(path);
    ASSERT_TRUE(saveFileAtomically(path, QByteArray("new content")));
    ASSERT_EQ(SyncSpy::calls.size(), 2U);
    EXPECT_FALSE(SyncSpy::calls[0].folder);
    EXPECT_EQ(SyncSpy::calls[0].target, kOldBytes); // the new file itself, before the rename
    EXPECT_TRUE(SyncSpy::calls[1].folder);
    EXPECT_EQ(SyncSpy::calls[1].target, QByteArray("new content"));
}

TEST_F(DocumentTest, EverySaveOnAFullDiskLeavesTheOldFileAndSaysSo)
{
    makeBooks(1);
    doc->appendNewChapter();
    const QString confPath = tempPath(u"quill.cnf"_s);
    const QString htmlPath = tempPath(u"library.html"_s);
    const QString tocPath = TableOfContents::filePath(book(0), doc->bookFolder());

    struct Case
    {
        const char* name;
        QString path; // the file that must stay as it was
        std::function<void()> save;
    };
    const std::vector<Case> cases = {
        {"data file", dataPath(),
            [&] {
                doc->appendNewChapter();
            }},
        {"configuration file", confPath,
            [&] {
                doc->setDefaultAuthor(u"Somebody Else Entirely"_s);
                doc->saveConf();
            }},
        {"table of contents", tocPath,
            [&] {
                doc->onCreateTableOfContents();
            }},
        {"HTML export", htmlPath,
            [&] {
                doc->exportToHtml(htmlPath);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFileInfo::exists(c.path)) {
            ASSERT_TRUE(writeTestFile(c.path, kOldBytes));
        }
        const QByteArray before = readTestFile(c.path);
        const QStringList filesBefore = filesIn(QFileInfo(c.path).path());
        prompt.records.clear();
        {
            const FileSizeLimit full(kRoomLeft);
            c.save();
        }
        EXPECT_EQ(readTestFile(c.path), before);
        EXPECT_EQ(filesIn(QFileInfo(c.path).path()), filesBefore);
        EXPECT_TRUE(prompt.texts().contains(u"File Write Error:\nCould not access "_s + c.path))
            << prompt.texts().join(u'|').toStdString();
    }

    // The chapter made while the disk was full is still there, and is saved
    // once there is room again.
    EXPECT_EQ(book(0).chapters.size(), 3u); // one before, the failed save's, the table of contents
    doc->onSaveData();
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_TRUE(readTestFile(dataPath()).contains("<ch_title>Book_1_Chapter_1</ch_title>"));
}

TEST_F(DocumentTest, CommandLineReportsAFullDiskAsFailure)
{
    makeBooks(1);
    doc.reset(); // the command line works on the files alone
    const QByteArray dataBefore = readTestFile(dataPath());
    const QString confPath = tempPath(u"quill.cnf"_s);
    const QByteArray confBefore = readTestFile(confPath);

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    int status = 0;
    {
        const FileSizeLimit full(kRoomLeft);
        status = LibraryCommandLine::run(
            {u"new-chapter"_s, u"0"_s, u"--library"_s, dataPath(), u"--conf"_s, confPath}, outStream, errStream);
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(out.isEmpty()); // nothing claims to be made
    EXPECT_TRUE(err.contains(u"File Write Error: Could not access "_s + dataPath())) << err.toStdString();
    EXPECT_EQ(readTestFile(dataPath()), dataBefore);
    EXPECT_EQ(readTestFile(confPath), confBefore);
}
