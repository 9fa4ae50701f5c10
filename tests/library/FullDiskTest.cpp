// A save on a full disk must fail as a whole: the file on disk stays byte for
// byte, the user hears about it, and the work in memory stays. The disk is made
// full for real: files of this process may not grow past a few bytes.

#include "DocumentFixture.h"

#include "app/AtomicSave.h"
#include "library/CLibraryCommandLine.h"
#include "library/CTableOfContents.h"
#include "support/CFileSizeLimit.h"

#include <QTextStream>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr rlim_t kRoomLeft = 64;
const QByteArray kOldBytes = "the user's old file\r\n";

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(AtomicSaveTest, WritesTheWholeFileAndFailsCleanlyWhenTheDiskIsFull)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a/b/file.txt"_s);
    const QByteArray big(100'000, 'x');
    ASSERT_TRUE(SaveFileAtomically(path, big)); // folders are made on demand
    EXPECT_EQ(ReadTestFile(path), big);

    QString reason;
    {
        const CFileSizeLimit full(kRoomLeft);
        EXPECT_FALSE(SaveFileAtomically(path, QByteArray(1000, 'y'), &reason));
        // Smaller than the buffer: only the flush can fail, as on a nearly full disk.
        EXPECT_FALSE(SaveFileAtomically(path, QByteArray(kRoomLeft + 1, 'z')));
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadTestFile(path), big);
    EXPECT_EQ(FilesIn(dir.filePath(u"a/b"_s)), QStringList {u"file.txt"_s}); // no temporary left

    // A writer that cannot produce its content saves nothing either.
    EXPECT_FALSE(SaveFileAtomically(path, [](QIODevice& device) { return device.write("half") < 0; }));
    EXPECT_EQ(ReadTestFile(path), big);
}

TEST_F(DocumentTest, EverySaveOnAFullDiskLeavesTheOldFileAndSaysSo)
{
    MakeBooks(1);
    doc->OnNewChapter();
    const QString confPath = TempPath(u"quill.cnf"_s);
    const QString htmlPath = TempPath(u"library.html"_s);
    const QString tocPath = CTableOfContents::FilePath(Book(0), doc->BookFolder());

    struct Case
    {
        const char* name;
        QString path; // the file that must stay as it was
        std::function<void()> save;
    };
    const std::vector<Case> cases = {
        {"data file", DataPath(),
            [&] {
                doc->OnNewChapter();
            }},
        {"configuration file", confPath,
            [&] {
                doc->SetDefaultAuthor(u"Somebody Else Entirely"_s);
                doc->SaveConf();
            }},
        {"table of contents", tocPath,
            [&] {
                doc->OnCreateTableOfContents();
            }},
        {"HTML export", htmlPath,
            [&] {
                prompt.QueuePath(htmlPath);
                doc->OnExportToHtml();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFileInfo::exists(c.path)) {
            ASSERT_TRUE(WriteTestFile(c.path, kOldBytes));
        }
        const QByteArray before = ReadTestFile(c.path);
        const QStringList filesBefore = FilesIn(QFileInfo(c.path).path());
        prompt.records.clear();
        {
            const CFileSizeLimit full(kRoomLeft);
            c.save();
        }
        EXPECT_EQ(ReadTestFile(c.path), before);
        EXPECT_EQ(FilesIn(QFileInfo(c.path).path()), filesBefore);
        EXPECT_TRUE(prompt.Texts().contains(u"File Write Error:\nCould not access "_s + c.path))
            << prompt.Texts().join(u'|').toStdString();
    }

    // The chapter made while the disk was full is still there, and is saved
    // once there is room again.
    EXPECT_EQ(Book(0).chapters.size(), 3u); // one before, the failed save's, the table of contents
    doc->OnSaveData();
    EXPECT_FALSE(doc->HasUnsavedChanges());
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("<ch_title>Book_1_Chapter_1</ch_title>"));
}

TEST_F(DocumentTest, CommandLineReportsAFullDiskAsFailure)
{
    MakeBooks(1);
    doc.reset(); // the command line works on the files alone
    const QByteArray dataBefore = ReadTestFile(DataPath());
    const QString confPath = TempPath(u"quill.cnf"_s);
    const QByteArray confBefore = ReadTestFile(confPath);

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    int status = 0;
    {
        const CFileSizeLimit full(kRoomLeft);
        status = CLibraryCommandLine::Run(
            {u"new-chapter"_s, u"0"_s, u"--library"_s, DataPath(), u"--conf"_s, confPath}, outStream, errStream);
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(out.isEmpty()); // nothing claims to be made
    EXPECT_TRUE(err.contains(u"File Write Error: Could not access "_s + DataPath())) << err.toStdString();
    EXPECT_EQ(ReadTestFile(DataPath()), dataBefore);
    EXPECT_EQ(ReadTestFile(confPath), confBefore);
}
