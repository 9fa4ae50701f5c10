/*
 * Checks how Configuration reads and writes its file. Reading a missing file writes the defaults.
 * Reading a hand-edited file keeps the defaults for absent keys. A file that cannot be read or
 * written is reported through the error text, and the values are left as they were. The expected
 * first-start bytes come from a fixture with this machine's folder and user name put in, and
 * Document is checked to save its settings to the profile's path and read them back.
 */
#include "LibraryTestSupport.h"

#include "base/ProgramFiles.h"
#include "library/Configuration.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "support/RecordingPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray expectedFirstStart()
{
    QByteArray expected = readFixture("first_start.cnf");
    expected.replace("D:\\Audio\\AudioBooks", defaultBooksFolder().toUtf8());
    const QString user = currentUserName();
    // An empty login name is expected to be written as a single space.
    expected.replace("<cnf_user>Reader<", "<cnf_user>" + (user.isEmpty() ? " "_ba : user.toUtf8()) + "<");
    return expected;
}

} // namespace

TEST(ConfFile, FirstStartWritesTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cfg/quill.cnf"_s);
    Configuration conf;
    // The constructor fills in the defaults before any file is read.
    EXPECT_FALSE(conf.cnf_user.isEmpty()); // the login name
    EXPECT_EQ(conf.cnf_voice_vol, u"100"_s);
    // Neither the file nor its cfg folder exists: reading writes the defaults and still succeeds.
    EXPECT_TRUE(conf.readConfFile(path));
    EXPECT_EQ(readTestFile(path), expectedFirstStart());
    // Read back: the blanks became empty values again.
    EXPECT_TRUE(conf.cnf_out_fmt.isEmpty());
    EXPECT_EQ(conf.cnf_dir, defaultBooksFolder());
}

TEST(ConfFile, DocumentReadsRewritesAndUsesTheProfilePath)
{
    RecordingPrompt prompt;
    {
        // With no paths given, the document reads the profile's file, writing the defaults there
        // first.
        Document doc(prompt, nullptr);
        reportDocumentProblemsTo(doc, prompt);
        EXPECT_EQ(readTestFile(profileConfFilePath()), expectedFirstStart());
        doc.setDefaultFolder(u"/srv/books/"_s);
        doc.setDefaultAuthor(u"  Ann  "_s);
        // Quality 4 is stored as the text 24kHz 16 Bit Mono and Mp3 as mp3, as the second document
        // reads back.
        doc.setDefaultVoiceSettings({u"Voice A"_s, 4, -3, 80, OutputFormat::Mp3});
        EXPECT_TRUE(doc.saveConf());
        EXPECT_EQ(doc.conf().cnf_user, u"Ann"_s); // written trimmed and read back
    }
    Document doc(prompt, nullptr);
    reportDocumentProblemsTo(doc, prompt);
    const Configuration& conf = doc.conf();
    EXPECT_EQ(QStringList({conf.cnf_dir, conf.cnf_out_fmt, conf.cnf_voice_name, conf.cnf_voice_quality,
                  conf.cnf_voice_speed, conf.cnf_voice_vol}),
        QStringList({u"/srv/books/"_s, u"mp3"_s, u"Voice A"_s, u"24kHz 16 Bit Mono"_s, u"-3"_s, u"80"_s}));
    EXPECT_TRUE(prompt.records.isEmpty());
}

TEST(ConfFile, ReadsHandEditedFiles)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        QString volume;
        QString voice;
    };
    // A missing key keeps the constructor's default, and a blank value reads as empty. Neither a
    // different order, an unknown key nor bare LF line ends stops the read, and cnf_dir, absent
    // from these files, stays the default.
    const Case cases[] = {
        {"volume missing keeps the default", "<conf>\r\n  <cnf_voice_name>V</cnf_voice_name>\r\n</conf>\r\n", u"100"_s,
            u"V"_s},
        {"blank volume reads empty", "<conf>\r\n  <cnf_voice_vol> </cnf_voice_vol>\r\n</conf>\r\n", QString(),
            QString()},
        {"other order, no conf lines, LF only",
            "<cnf_voice_vol>55</cnf_voice_vol>\n<cnf_KelVersion>9</cnf_KelVersion>\n<cnf_voice_name>W</"
            "cnf_voice_name>\n",
            u"55"_s, u"W"_s},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quill.cnf"_s);
        ASSERT_TRUE(writeTestFile(path, c.file));
        Configuration conf;
        EXPECT_TRUE(conf.readConfFile(path)) << c.name;
        EXPECT_EQ(conf.cnf_voice_vol, c.volume) << c.name;
        EXPECT_EQ(conf.cnf_voice_name, c.voice) << c.name;
        EXPECT_EQ(conf.cnf_dir, defaultBooksFolder()) << c.name;
    }
}

TEST(ConfFile, ReadingTheFolderCreatesItsParentOrItself)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"quill.cnf"_s);

    // Without a trailing slash, only the parent of the named folder is created.
    ASSERT_TRUE(writeTestFile(path, "<cnf_dir>" + dir.filePath(u"a/books"_s).toUtf8() + "</cnf_dir>\r\n"));
    Configuration conf;
    conf.readConfFile(path);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"a"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"a/books"_s)));

    // With a trailing slash, the folder itself is created.
    ASSERT_TRUE(writeTestFile(path, "<cnf_dir>" + dir.filePath(u"b/books/"_s).toUtf8() + "</cnf_dir>\r\n"));
    conf.readConfFile(path);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"b/books"_s)).isDir());
}

TEST(ConfFile, AFileThatCannotBeWrittenIsReportedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeTestFile(dir.filePath(u"blocker"_s), "a file where a folder should be"));
    const QString path = dir.filePath(u"blocker/quill.cnf"_s);
    Configuration conf;
    conf.cnf_voice_name = u"kept"_s;
    // Reading a missing file writes it; a failed write must not read (and so write) again.
    QString error;
    // The parent path is a file, so the write fails with the access message and the value set
    // beforehand stays.
    EXPECT_FALSE(conf.readConfFile(path, &error));
    EXPECT_EQ(error, u"File Write Error:\nCould not access "_s + path);
    EXPECT_EQ(conf.cnf_voice_name, u"kept"_s);
}

// A folder, or a FIFO that would never deliver a byte, in the file's place.
TEST(ConfFile, AFileThatCannotBeReadKeepsTheValues)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"folder.cnf"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath(u"fifo.cnf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The message names the path twice, after the heading and again with the reason, and the value
    // set before the read is kept.
    for (const auto& [path, reason] :
        {std::pair {folder, u" is a folder, not a file"_s}, std::pair {fifo, u" is not a regular file"_s}}) {
        Configuration conf;
        conf.cnf_voice_vol = u"7"_s;
        QString error;
        EXPECT_FALSE(conf.readConfFile(path, &error));
        EXPECT_EQ(error, u"Configuration File Error: "_s + path + u"\n"_s + path + reason);
        EXPECT_EQ(conf.cnf_voice_vol, u"7"_s);
    }
}
