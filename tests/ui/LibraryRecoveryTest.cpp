// The desktop program with a library file that does not read completely, one
// that cannot be read at all, and File > Restore Library from Backup.

#include "FrameFixture.h"

#include "gui/dialogs/RestoreLibraryDialog.h"
#include "gui/library/LibraryRecovery.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Builds on FrameFixture with helpers that write, read and list data files in the library file's
// folder, and that collect the message boxes on show.
class LibraryRecoveryTest : public FrameFixture
{
protected:
    // The windows a user sees; the tests run unattended otherwise.
    void SetUp() override
    {
        // qgetenv gives a null array when the variable is unset. TearDown puts the value back only
        // in that case's opposite, when it was set.
        m_unattended = qgetenv("QUILLOMAT_NONINTERACTIVE");
        qunsetenv("QUILLOMAT_NONINTERACTIVE");
        FrameFixture::SetUp();
    }

    void TearDown() override
    {
        FrameFixture::TearDown();
        if (!m_unattended.isNull())
            qputenv("QUILLOMAT_NONINTERACTIVE", m_unattended);
    }

    QString dataPath() const { return document->dataFilePath(); }

    // Gives the data-file bytes of a library of `books` books, titled "Book 0" upward, each with
    // one empty chapter. The same bytes serve to write a file and to compare against one.
    static QByteArray libraryBytes(int books)
    {
        Library library;
        for (int b = 0; b < books; ++b)
            library.books.push_back(Book {u"Book %1"_s.arg(b), {}, {}, {}, {Chapter {}}});
        return LibraryDataFile::format(library);
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lists the copies the recovery keeps, named after the data file with an "unread-" suffix.
    QStringList unreadCopies() const
    {
        return QDir(QFileInfo(dataPath()).path()).entryList({u"quill.dat.unread-*"_s}, QDir::Files);
    }

    // The message boxes the window shows now.
    QList<QMessageBox*> visibleBoxes() const
    {
        QList<QMessageBox*> boxes;
        for (QMessageBox* box : frame->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                boxes.append(box);
        }
        return boxes;
    }

private:
    QByteArray m_unattended;
};

} // namespace

TEST_F(LibraryRecoveryTest, AFileNotReadCompletelyIsKeptAndTheUserToldWhere)
{
    // Two complete books, then a third cut off inside its title.
    const QByteArray damaged = libraryBytes(2) + "<book>\r\n  <bk_title>Cut off";
    write(dataPath(), damaged);
    frame->show();
    // A partly readable file still counts as Read. checkAfterRead is what keeps the copy and tells
    // the user.
    ASSERT_EQ(document->readDataFile(), Document::ReadOutcome::Read);
    frame->libraryRecovery().checkAfterRead();

    ASSERT_EQ(unreadCopies().size(), 1);
    const QString copy = QFileInfo(dataPath()).path() + u'/' + unreadCopies().front();
    // The copy holds the damaged bytes unchanged.
    EXPECT_EQ(read(copy), damaged);
    const QList<QMessageBox*> boxes = visibleBoxes();
    ASSERT_EQ(boxes.size(), 1);
    // The message gives the copy's full path and the reason the read stopped.
    EXPECT_TRUE(boxes.front()->text().contains(copy)) << boxes.front()->text().toStdString();
    EXPECT_TRUE(boxes.front()->text().contains(u"the file ends inside a book"_s));
    EXPECT_EQ(boxes.front()->windowModality(), Qt::WindowModal); // shown with open(), no loop of its own
    // The two complete books are loaded.
    EXPECT_EQ(document->library().books.size(), 2u);
}

TEST_F(LibraryRecoveryTest, AnUnreadableFileOffersTheWaysOutAndANewLibraryKeepsIt)
{
    const QByteArray big = libraryBytes(3);
    write(dataPath(), big);
    // The size limit is set one byte below the file's size, so the read fails. It is set back to 0
    // once the read has failed.
    LibraryDataFile::setMaxFileBytes(big.size() - 1);
    frame->show();
    EXPECT_EQ(document->readDataFile(), Document::ReadOutcome::Failed);
    LibraryDataFile::setMaxFileBytes(0);
    frame->libraryRecovery().checkAfterRead();

    // A failed read leaves a choice box open instead of a message.
    QMessageBox* choice = frame->libraryRecovery().pendingChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible());
    auto* restore = choice->findChild<QPushButton*>(u"restoreButton"_s);
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->isEnabled()); // there is no backup yet
    // Nothing typed meanwhile reaches the file.
    document->onNewBook();
    EXPECT_EQ(read(dataPath()), big);

    // Choosing a new library keeps a copy of the old bytes first. QTRY_VERIFY waits until the
    // library is loaded.
    QTest::mouseClick(choice->findChild<QPushButton*>(u"newLibraryButton"_s), Qt::LeftButton);
    QTRY_VERIFY(document->isLibraryLoaded());
    ASSERT_EQ(unreadCopies().size(), 1);
    EXPECT_EQ(read(QFileInfo(dataPath()).path() + u'/' + unreadCopies().front()), big);
    ASSERT_EQ(document->library().books.size(), 1u); // a first start's book with its chapter
    EXPECT_EQ(document->library().books[0].chapters.size(), 1u);
    // The new library is saved with the first-start book name.
    EXPECT_TRUE(read(dataPath()).contains("<bk_title>Book_1</bk_title>"));
}

TEST_F(LibraryRecoveryTest, RestoreLibraryFromBackupListsThemAndPutsTheChosenOneBack)
{
    write(dataPath(), libraryBytes(4));
    // With this policy, the session's first save backs up the file as it was: four books.
    document->setBackupPolicy(Document::BackupPolicy::FirstSaveOfSession);
    frame->show();
    ASSERT_EQ(document->readDataFile(), Document::ReadOutcome::Read);
    document->deleteBookAt(0, false, false); // a regretted delete; the session's first save kept all four
    document->deleteBookAt(0, false, false);
    ASSERT_EQ(document->library().books.size(), 2u);

    QAction* command = frame->action(Command::RestoreLibrary);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    auto* dialog = frame->findChild<RestoreLibraryDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // One backup is listed, and its column 1 gives its book count, 4.
    EXPECT_EQ(dialog->backupList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->backupList()->topLevelItem(0)->text(1), u"4"_s);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"restoreButton"_s), Qt::LeftButton);

    // The restore happens after the click, so the test waits for the count to change.
    QTRY_COMPARE(document->library().books.size(), 4u);
    // The restored file has the four-book bytes again.
    EXPECT_EQ(read(dataPath()), libraryBytes(4));
    // The two-book library is a backup now: the restore can be undone.
    const std::vector<LibraryBackup> backups = LibraryBackups(dataPath()).list();
    ASSERT_EQ(backups.size(), 2u);
    // The two-book library, saved before the restore, is now the backup at the front of the list.
    EXPECT_EQ(backups.front().books, 2);
}

TEST_F(LibraryRecoveryTest, UnattendedAnUnreadableFileEndsTheProgramAndIsLeftAlone)
{
    qputenv("QUILLOMAT_NONINTERACTIVE", "1");
    // The window is made after the variable is set, so its recovery sees the unattended mode.
    MainWindow unattended(*document);
    QSignalSpy quit(&unattended.libraryRecovery(), &LibraryRecovery::quitRequested);
    // A folder at the data file's path makes the read fail.
    ASSERT_TRUE(QDir().mkpath(dataPath())); // a folder where the file should be
    EXPECT_EQ(document->readDataFile(), Document::ReadOutcome::Failed);
    unattended.libraryRecovery().checkAfterRead();
    // Unattended, the recovery asks to quit once, shows no choice, and leaves the folder where it
    // is.
    EXPECT_EQ(quit.size(), 1);
    EXPECT_EQ(unattended.libraryRecovery().pendingChoice(), nullptr);
    EXPECT_TRUE(QFileInfo(dataPath()).isDir());
}
