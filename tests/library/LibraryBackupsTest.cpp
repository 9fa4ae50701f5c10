// The library's automatic backups: which saves keep one, which are kept, and
// putting one back from the command line and from the document.

#include "DocumentFixture.h"
#include "LibraryCommandSupport.h"

#include "cli/common/LibraryCommandLine.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"

#include <QSignalSpy>
#include <QTextStream>

#include <set>

using namespace Qt::StringLiterals;

namespace {

QStringList backupFiles(const QString& dataFile)
{
    return QDir(LibraryBackups(dataFile).folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST_F(DocumentTest, TheFirstSaveOfASessionKeepsTheLibraryAsTheSessionFoundIt)
{
    makeBooks(2);
    makeDocument(); // a new session
    const QByteArray atStart = readTestFile(dataPath());
    doc->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    doc->appendNewChapter();
    doc->onNewBook();
    const std::vector<LibraryBackup> backups = LibraryBackups(dataPath()).list();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(readTestFile(backups[0].path), atStart);
    EXPECT_EQ(backups[0].books, 2);
    EXPECT_LE(backups[0].time.secsTo(QDateTime::currentDateTime()), 5);

    // The next session keeps one more; commands keep one a day at most.
    makeDocument();
    const QByteArray secondStart = readTestFile(dataPath());
    doc->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    doc->onNewBook();
    ASSERT_EQ(LibraryBackups(dataPath()).list().size(), 2u);
    EXPECT_EQ(readTestFile(LibraryBackups(dataPath()).list().front().path), secondStart);
    makeDocument();
    doc->setBackupPolicy(Document::BackupPolicy::Daily);
    doc->onNewBook();
    EXPECT_EQ(LibraryBackups(dataPath()).list().size(), 2u);
}

TEST(LibraryBackups, PruningKeepsTheNewestAndOneADayForAWeek)
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(u"quill.dat"_s);
    const LibraryBackups backups(dataFile);
    ASSERT_TRUE(QDir().mkpath(backups.folder()));
    const QDateTime now(QDate(2026, 12, 17), QTime(20, 30));
    const QByteArray content = formatted(makeLibrary(1, 1));
    std::set<QString> expected;
    // Twenty today, a minute apart: the newest ten stay.
    for (int i = 0; i < 20; ++i) {
        const QString path = backups.newBackupPath(now.addSecs(-60 * i));
        ASSERT_TRUE(writeTestFile(path, content));
        if (i < 10)
            expected.insert(QFileInfo(path).fileName());
    }
    // Two on each of the nine days before: the later of each of the last six stays.
    for (int day = 1; day <= 9; ++day) {
        for (const int hour : {8, 18}) {
            const QString path = backups.newBackupPath(QDateTime(now.date().addDays(-day), QTime(hour, 0)));
            ASSERT_TRUE(writeTestFile(path, content));
            if (day < LibraryBackups::kKeepDays && hour == 18)
                expected.insert(QFileInfo(path).fileName());
        }
    }
    // Files that are not backups of this library are never touched.
    for (const QString& other : {u"notes.txt"_s, u"other.dat.20261201-120000"_s, u"quill.dat.20261201-120000.x"_s}) {
        ASSERT_TRUE(writeTestFile(backups.folder() + u'/' + other, "x"));
        expected.insert(other);
    }
    // Two kept in the same second get names of their own.
    EXPECT_NE(backups.newBackupPath(now), backups.folder() + u"/quill.dat.20261217-203000"_s);

    backups.prune(now);
    const QStringList left = backupFiles(dataFile);
    EXPECT_EQ(std::set<QString>(left.begin(), left.end()), expected);
    EXPECT_EQ(backups.list().size(), 10u + 6u);
    EXPECT_FALSE(backups.isDailyBackupDue(now));
    EXPECT_TRUE(backups.isDailyBackupDue(now.addDays(1)));
}

TEST(LibraryBackups, RestoreFromTheCommandLineKeepsTheLibraryAsItWas)
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(u"quill.dat"_s);
    const QByteArray twoBooks = formatted(makeLibrary(2, 3));
    ASSERT_TRUE(writeTestFile(dataFile, twoBooks));
    // A day's first command keeps the library as it was; the user then deletes a book.
    ASSERT_EQ(runLibraryCommand({u"delete-book"_s, u"0"_s}, dataFile).status, 0);
    const QByteArray oneBook = readTestFile(dataFile);

    const CommandResult listed = runLibraryCommand({u"backups"_s}, dataFile);
    ASSERT_EQ(listed.status, 0);
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines[0].split(u'\t');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.mid(1, 2), (QStringList {u"2"_s, u"6"_s}));
    const QString backup = fields[3];
    EXPECT_EQ(readTestFile(backup), twoBooks);

    // Named as listed, or by its file name alone.
    const CommandResult restored = runLibraryCommand({u"restore-library"_s, QFileInfo(backup).fileName()}, dataFile);
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(readTestFile(dataFile), twoBooks);
    // The library before the restore is a backup now, so a restore can be undone too.
    const std::vector<LibraryBackup> after = LibraryBackups(dataFile).list();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(readTestFile(after.front().path), oneBook);
    EXPECT_TRUE(restored.out.contains(u"kept\t"_s + after.front().path));
    EXPECT_EQ(runLibraryCommand({u"list"_s}, dataFile).out.count(u"\nB\t"_s) + 1, 2);
}

TEST(LibraryBackups, RestoreRefusesWhatIsNoLibraryAndKeepsAnUnreadableCurrentFile)
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(u"quill.dat"_s);
    const QString good = dir.filePath(u"good.dat"_s);
    const QString cut = dir.filePath(u"cut.dat"_s);
    const QByteArray content = formatted(makeLibrary(2, 2));
    ASSERT_TRUE(writeTestFile(good, content));
    ASSERT_TRUE(writeTestFile(cut, content.left(content.size() / 2)));
    const QByteArray current = "not a library at all\r\n";
    ASSERT_TRUE(writeTestFile(dataFile, current));

    for (const QString& bad : {cut, dir.filePath(u"missing.dat"_s), dataFile}) {
        SCOPED_TRACE(bad.toStdString());
        const CommandResult refused = runLibraryCommand({u"restore-library"_s, bad}, dataFile);
        EXPECT_EQ(refused.status, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.startsWith(u"The library was not restored: "_s)) << refused.err.toStdString();
        EXPECT_EQ(readTestFile(dataFile), current);
    }

    // A current file that does not read completely is kept beside it, not among the backups.
    const CommandResult restored = runLibraryCommand({u"restore-library"_s, good}, dataFile);
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(readTestFile(dataFile), content);
    const QStringList unread = QDir(dir.path()).entryList({u"quill.dat.unread-*"_s}, QDir::Files);
    ASSERT_EQ(unread.size(), 1);
    EXPECT_EQ(readTestFile(dir.filePath(unread.front())), current);
    EXPECT_TRUE(LibraryBackups(dataFile).list().empty());

    // What stands in the library's place may be no file at all: it is moved aside as it is.
    ASSERT_TRUE(QFile::remove(dataFile));
    ASSERT_TRUE(QDir().mkpath(dataFile + u"/inside"_s));
    const CommandResult overFolder = runLibraryCommand({u"restore-library"_s, good}, dataFile);
    ASSERT_EQ(overFolder.status, 0) << overFolder.err.toStdString();
    EXPECT_EQ(readTestFile(dataFile), content);
    const QStringList moved = QDir(dir.path()).entryList({u"quill.dat.unread-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(moved.front() + u"/inside"_s)).isDir());
}

TEST_F(DocumentTest, RestoringInTheDocumentSavesThePagesAndShowsTheBackup)
{
    makeBooks(3);
    makeDocument();
    doc->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    doc->deleteBookAt(0, false, false); // the session's first save keeps the three books
    PageDouble page;
    doc->setCurrent(0);
    doc->setActiveBookPage(&page);
    book(0).bk_author = u"Typed on the page"_s;
    QSignalSpy reset(doc.get(), &Document::libraryReset);

    const std::vector<LibraryBackup> backups = LibraryBackups(dataPath()).list();
    ASSERT_EQ(backups.size(), 1u);
    QString error;
    ASSERT_TRUE(doc->restoreLibrary(backups[0].path, &error)) << error.toStdString();
    EXPECT_EQ(doc->library().books.size(), 3u);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(page.calls.contains(u"StoreToBook"_s));
    // What was on show, edits included, is the newest backup.
    const std::vector<LibraryBackup> after = LibraryBackups(dataPath()).list();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(readTestFile(after.front().path).contains("<bk_author>Typed on the page</bk_author>"));
    EXPECT_EQ(after.front().books, 2);
}
