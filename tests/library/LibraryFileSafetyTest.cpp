// A library file that did not read completely, or could not be read at all,
// is never written over unseen: its bytes are kept byte for byte first (or
// it is not written at all), and the user is told where.

#include "DocumentFixture.h"
#include "LibraryCommandSupport.h"

#include "base/AtomicSave.h"
#include "base/AtomicSaveSync.h"
#include "cli/common/LibraryCommandLine.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"
#include "support/FileSizeLimit.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextStream>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Damage
{
    const char* name;
    QByteArray bytes;
    qint64 limit = 0; // the size limit the case is read with (0: the usual one)
};

QByteArray randomBytes(int size)
{
    QRandomGenerator generator(39); // the same bytes every run
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

std::vector<Damage> damagedFiles()
{
    Library two = makeLibrary(2, 3);
    const QByteArray full = LibraryDataFile::format(two);
    const qsizetype secondBook = full.indexOf("<book>", full.indexOf("</book>"));
    QByteArray withoutBookEnd = full;
    withoutBookEnd.remove(withoutBookEnd.lastIndexOf("</book>\r\n"), 9);
    return {
        {"random bytes", randomBytes(4096)},
        {"cut inside a field line", full.left(full.indexOf("<ch_voice_vol>", secondBook) + 8)},
        {"cut just after a book opens", full.left(secondBook + 8)},
        {"cut between two books", full.left(secondBook)},
        {"cut before the last book ends", full.left(full.lastIndexOf("</book>"))},
        {"a book without its end", withoutBookEnd},
        {"over the size limit", full, full.size() - 1},
    };
}

// Sets a smaller size limit for the data file within a scope.
class SizeLimit final
{
public:
    explicit SizeLimit(qint64 bytes) { LibraryDataFile::setMaxFileBytes(bytes); }
    ~SizeLimit() { LibraryDataFile::setMaxFileBytes(0); }
    Q_DISABLE_COPY_MOVE(SizeLimit)
};

QStringList unreadCopies(const QString& dataFile)
{
    const QFileInfo info(dataFile);
    QStringList copies;
    for (const QString& name : QDir(info.path()).entryList({info.fileName() + u".unread-*"_s}, QDir::Files))
        copies.append(info.path() + u'/' + name);
    return copies;
}

// The original bytes are still in the folder: the data file was left alone,
// or they are kept beside it.
void expectOriginalKept(const QString& dataFile, const QByteArray& original, const QString& told)
{
    const QStringList copies = unreadCopies(dataFile);
    if (readTestFile(dataFile) == original) {
        EXPECT_TRUE(copies.isEmpty()) << copies.join(u' ').toStdString();
        return;
    }
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readTestFile(copies.front()), original);
    EXPECT_TRUE(told.contains(copies.front())) << told.toStdString();
}

} // namespace

TEST(LibraryFileSafety, EveryWritingCommandKeepsADamagedFileAndRefusesAnUnreadableOne)
{
    const QList<QStringList> commands {{u"new-book"_s}, {u"new-chapter"_s, u"0"_s},
        {u"insert-chapter"_s, u"0"_s, u"0"_s}, {u"delete-chapter"_s, u"0"_s, u"0"_s}, {u"delete-book"_s, u"0"_s},
        {u"toc"_s, u"0"_s}};
    for (const Damage& damage : damagedFiles()) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE(damage.name + (u" / "_s + command.join(u' ')).toStdString());
            QTemporaryDir dir;
            const QString dataFile = dir.filePath(u"quill.dat"_s);
            ASSERT_TRUE(writeTestFile(dataFile, damage.bytes));
            const SizeLimit limit(damage.limit);

            const CommandResult result = runLibraryCommand(command, dataFile);
            expectOriginalKept(dataFile, damage.bytes, result.err);
            if (damage.limit > 0) {
                // Nothing is read, so nothing is written, and the user hears why.
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(readTestFile(dataFile), damage.bytes);
                EXPECT_TRUE(result.err.contains(u"larger than"_s)) << result.err.toStdString();
            } else if (result.status == 0) {
                EXPECT_NE(readTestFile(dataFile), damage.bytes); // it was written
                EXPECT_TRUE(result.err.contains(u"was not read completely"_s)) << result.err.toStdString();
            }
        }
    }
}

TEST(LibraryFileSafety, CleanFilesAreSavedAsBeforeWithoutACopy)
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(u"quill.dat"_s);
    Library library = makeLibrary(2, 3);
    ASSERT_TRUE(writeTestFile(dataFile, LibraryDataFile::format(library)));
    const CommandResult result = runLibraryCommand({u"new-chapter"_s, u"1"_s}, dataFile);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_TRUE(unreadCopies(dataFile).isEmpty());

    // The file is exactly what the writer makes of the library read back.
    Library back;
    EXPECT_TRUE(LibraryDataFile::read(readTestFile(dataFile), back).isClean());
    EXPECT_EQ(LibraryDataFile::format(back), readTestFile(dataFile));
    EXPECT_EQ(back.books[1].chapters.size(), 4u);
}

TEST_F(DocumentTest, NewBookAndSaveKeepADamagedFileAndNeverWriteOverAnUnreadableOne)
{
    for (const Damage& damage : damagedFiles()) {
        SCOPED_TRACE(damage.name);
        view.reset();
        doc.reset();
        QDir(QFileInfo(dataPath()).path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dataPath()).path()));
        ASSERT_TRUE(writeTestFile(dataPath(), damage.bytes));
        const SizeLimit limit(damage.limit);
        prompt.records.clear();
        makeDocument();
        doc->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
        QSignalSpy keptAside(doc.get(), &Document::dataFileKeptAside);

        doc->onNewBook();
        doc->onSaveData();
        if (damage.limit > 0) {
            EXPECT_FALSE(doc->isLibraryLoaded());
            EXPECT_EQ(readTestFile(dataPath()), damage.bytes);
            EXPECT_TRUE(unreadCopies(dataPath()).isEmpty());
            EXPECT_TRUE(prompt.texts().join(u'|').contains(u"nothing is saved over it"_s));
            continue;
        }
        ASSERT_EQ(keptAside.size(), 1);
        const QString copy = keptAside.front().at(1).toString();
        expectOriginalKept(dataPath(), damage.bytes, copy);
        EXPECT_TRUE(readTestFile(dataPath()).contains("<bk_title>Book_"));
        // Kept once: later saves write over the program's own file.
        doc->onNewBook();
        EXPECT_EQ(keptAside.size(), 1);
        EXPECT_EQ(unreadCopies(dataPath()).size(), 1);
        // A damaged file is no backup.
        EXPECT_TRUE(LibraryBackups(dataPath()).list().empty());
    }
}

TEST_F(DocumentTest, TheDesktopKeepsADamagedFileAsSoonAsItIsRead)
{
    const QByteArray damaged = formatted(makeLibrary(1, 2)) + "half a line";
    view.reset();
    doc.reset();
    ASSERT_TRUE(writeTestFile(dataPath(), damaged));
    makeDocument();
    ASSERT_EQ(doc->dataFileReport()->status, DataFileReport::Status::Damaged);
    const std::optional<QString> copy = doc->keepUnreadFileAside();
    ASSERT_TRUE(copy && !copy->isEmpty());
    EXPECT_EQ(readTestFile(*copy), damaged);
    EXPECT_EQ(doc->keepUnreadFileAside(), copy); // once

    QSignalSpy keptAside(doc.get(), &Document::dataFileKeptAside);
    doc->onNewBook();
    EXPECT_TRUE(keptAside.isEmpty());
    EXPECT_EQ(unreadCopies(dataPath()), QStringList {*copy});
    EXPECT_EQ(readTestFile(*copy), damaged);
}

// When the copy cannot be made (no links here, and the disk is full), a
// damaged file is not written over; a backup that cannot be made does not
// stop a save.
TEST_F(DocumentTest, AFullDiskDuringTheCopyStopsTheSaveOnlyWhenTheCopyIsNeeded)
{
    const auto noLinks = [](const char*, const char*) {
        errno = EPERM;
        return -1;
    };
    const AtomicSaveSync::LinkFunction previous = AtomicSaveSync::replaceLink(noLinks);
    const std::unique_ptr<void, std::function<void(void*)>> restore(
        this, [previous](void*) { AtomicSaveSync::replaceLink(previous); });

    // A damaged file: the copy is required.
    const QByteArray damaged = formatted(makeLibrary(3, 20)) + "<book>";
    view.reset();
    doc.reset();
    ASSERT_TRUE(writeTestFile(dataPath(), damaged));
    makeDocument();
    prompt.records.clear();
    // Every book deleted: the new file is empty and fits, the copy does not.
    doc->library().books.clear();
    {
        const FileSizeLimit full(64);
        EXPECT_FALSE(doc->writeDataFile());
    }
    EXPECT_EQ(readTestFile(dataPath()), damaged);
    EXPECT_TRUE(unreadCopies(dataPath()).isEmpty());
    EXPECT_TRUE(doc->hasUnsavedChanges());
    EXPECT_TRUE(prompt.texts().join(u'|').contains(u"its content could not be kept"_s))
        << prompt.texts().join(u'|').toStdString();
    // With room again, the copy is made and the save happens.
    doc->onSaveData();
    EXPECT_FALSE(doc->hasUnsavedChanges());
    expectOriginalKept(dataPath(), damaged, unreadCopies(dataPath()).join(u' '));

    // A clean file: the backup is a courtesy, and the save still happens.
    const QByteArray clean = formatted(makeLibrary(3, 20));
    view.reset();
    doc.reset();
    ASSERT_TRUE(writeTestFile(dataPath(), clean));
    makeDocument();
    doc->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    doc->library().books.clear();
    {
        const FileSizeLimit full(64);
        EXPECT_TRUE(doc->writeDataFile());
    }
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_TRUE(readTestFile(dataPath()).isEmpty());
    const QStringList left = QDir(LibraryBackups(dataPath()).folder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString(); // no half copy either
}
