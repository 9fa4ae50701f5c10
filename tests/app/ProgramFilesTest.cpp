/*
 * Checks how the program-file getters resolve and store their paths. On a first call, each getter
 * is expected to build an absolute path under the per-user data folder (or the shared-files folder
 * for help) and write it to the profile under FILES/<key>. A value already stored is returned
 * verbatim, except the bare default file name, which is resolved again. Two further tests cover
 * broken profiles: one that cannot be saved must keep its earlier bytes, and one that is a FIFO
 * must be neither read nor replaced. The last test checks that folder creation stops at the last
 * path component.
 */
#include "base/ProgramFiles.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Per-user data folder that the expected default paths are built from, joined with a single slash.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillomat"_s;
}

// One row of the first-run table: the key under the FILES group, the getter under test and the
// exact path it must return.
struct Getter
{
    const char* key;
    std::function<QString()> get;
    QString expected;
};

TEST(ProgramFiles, FirstRunStoresAbsolutePathsInProfile)
{
    const QList<Getter> getters {
        {"FNAME_DATA", profileDataFilePath, dataFolder() + u"/quill.dat"_s},
        {"FNAME_CONF", profileConfFilePath, dataFolder() + u"/quill.cnf"_s},
        {"FNAME_LOG", logFilePath, dataFolder() + u"/quill.log"_s},
        {"FNAME_BOOKS", defaultBooksFolder, dataFolder() + u"/AudioBooks"_s},
        {"FNAME_HELP", helpFilePath, sharedFilesFolder() + u"/quill.html"_s},
    };
    // Each getter must, after a single call, return the expected absolute path and find that same
    // path already stored in the profile, so it writes the profile on its first call.
    for (const Getter& getter : getters) {
        SCOPED_TRACE(getter.key);
        const QString path = getter.get();
        EXPECT_EQ(path, getter.expected);
        EXPECT_TRUE(QDir::isAbsolutePath(path));
        EXPECT_EQ(openProfile()->value(u"FILES/"_s + QLatin1String(getter.key)).toString(), path);
    }
    // The profile lives under the test's own config folder.
    EXPECT_TRUE(QFile::exists(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Velmoro/Quillomat.ini"_s));
}

TEST(ProgramFiles, StoredValueIsReturnedUnchanged)
{
    // An absolute path elsewhere, an upper-case bare name and an empty string are all kept as
    // stored. Only the exact default name counts as unresolved: "QUILL.DAT" is not matched, and an
    // empty value is not replaced by a default.
    for (const QString& stored : {u"/elsewhere/my library.dat"_s, u"QUILL.DAT"_s, QString()}) {
        openProfile()->setValue(u"FILES/FNAME_DATA"_s, stored);
        EXPECT_EQ(profileDataFilePath(), stored);
        EXPECT_EQ(openProfile()->value(u"FILES/FNAME_DATA"_s).toString(), stored);
    }
}

TEST(ProgramFiles, StoredBareDefaultIsResolvedAgain)
{
    // A stored value equal to the bare default name "quill.log" is treated as not yet resolved and
    // comes back as the full path under the data folder.
    openProfile()->setValue(u"FILES/FNAME_LOG"_s, u"quill.log"_s);
    EXPECT_EQ(logFilePath(), dataFolder() + u"/quill.log"_s);
}

TEST(ProgramFiles, ResolvesAgainstGivenFolderWithoutDoubleSlash)
{
    // The trailing slash of the base is not doubled: "/base/" plus "x.txt" gives "/base/x.txt",
    // not "/base//x.txt".
    EXPECT_EQ(resolveProgramFile(u"FNAME_X"_s, u"x.txt"_s, u"/base/"_s), u"/base/x.txt"_s);
    // Later calls keep the stored path even when the base folder moves.
    EXPECT_EQ(resolveProgramFile(u"FNAME_X"_s, u"x.txt"_s, u"/moved"_s), u"/base/x.txt"_s);
}

TEST(ProgramFiles, AProfileThatCannotBeSavedStaysAsItWas)
{
    openProfile()->setValue(u"TOOLS/MP3_ENCODER"_s, u"/opt/the user's own encoder/bin/lame"_s);
    const QString path
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Velmoro/Quillomat.ini"_s;
    QFile profile(path);
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    const QByteArray before = profile.readAll();
    profile.close();
    {
        // While full is in scope, the test expects saving to fail; the limit is eight bytes above
        // the profile's size as read just before.
        const FileSizeLimit full(before.size() + 8);
        // The path is still given; only storing it fails.
        EXPECT_EQ(logFilePath(), dataFolder() + u"/quill.log"_s);
    }
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll(), before);
    profile.close();
    // After the failed save, the config folder must hold only the profile file, so no temporary or
    // partial copy is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList {u"Quillomat.ini"_s});

    // With room again it is stored, and the user's own setting kept.
    EXPECT_EQ(logFilePath(), dataFolder() + u"/quill.log"_s);
    // Once space is back, the next call stores the path, and the TOOLS entry written before the
    // failure is still present.
    EXPECT_EQ(openProfile()->value(u"FILES/FNAME_LOG"_s).toString(), dataFolder() + u"/quill.log"_s);
    EXPECT_EQ(openProfile()->value(u"TOOLS/MP3_ENCODER"_s).toString(), u"/opt/the user's own encoder/bin/lame"_s);
}

TEST(ProgramFiles, MakesFolderPartOfPath)
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The last component is taken as a file name: the folders a/b/c are created and true is
    // returned, but file.txt itself is not.
    EXPECT_TRUE(makeSureDirectoryPathExists(root + u"/a/b/c/file.txt"_s));
    EXPECT_TRUE(QDir(root + u"/a/b/c"_s).exists());
    EXPECT_FALSE(QFile::exists(root + u"/a/b/c/file.txt"_s));
}

// A FIFO in the profile's place would block whatever reads it: it is neither
// read nor written, and the program goes on with its defaults.
TEST(ProgramFiles, AProfileThatIsNotARegularFileIsLeftAlone)
{
    const QString path
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Velmoro/Quillomat.ini"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The FIFO is put in place before the profile is read, so reading a key must give the caller's
    // default value, and logFilePath must still return the data-folder path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(openProfile()->value(u"FILES/FNAME_LOG"_s, u"default"_s).toString(), u"default"_s);
    EXPECT_EQ(logFilePath(), dataFolder() + u"/quill.log"_s);
    // The path still holds the FIFO, not a regular file, so nothing was saved over it.
    EXPECT_FALSE(QFileInfo(path).isFile());
}

} // namespace
