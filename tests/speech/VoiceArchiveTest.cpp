#include "synthesis/NeuralVoice.h"
#include "synthesis/VoiceInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Debian's Python, which has python3-onnx (another python3 may come first on the path).
const QString kPython = u"/usr/bin/python3"_s;

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

Outcome runCli(const QStringList& arguments)
{
    return run(QStringLiteral(QUILL_CLI_BINARY), arguments);
}

QStringList voicesFolderEntries()
{
    return QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A file that cannot be deleted while this lives: immutable for root, whom
// permissions do not stop, else in a folder without write permission.
class Undeletable final
{
public:
    explicit Undeletable(const QString& file)
        : m_file(QFile::encodeName(file))
        , m_folder(QFile::encodeName(QFileInfo(file).path()))
    {
        m_done = ::geteuid() == 0 ? immutable(true) : ::chmod(m_folder.constData(), 0555) == 0;
    }
    ~Undeletable() { release(); }

    bool done() const { return m_done; }
    void release()
    {
        if (m_done)
            ::geteuid() == 0 ? immutable(false) : ::chmod(m_folder.constData(), 0755) == 0;
        m_done = false;
    }

private:
    bool immutable(bool on) const
    {
        const int fd = ::open(m_file.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

    QByteArray m_file;
    QByteArray m_folder;
    bool m_done = false;
};

class VoiceArchiveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const Outcome made = run(
            kPython, {QStringLiteral(QUILL_TEST_DATA_DIR "/make_test_voice.py"), path(u"voice/en_US-test-low"_s)});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The test voice packed as `kind` (see make_hostile_archive.py).
    QString archive(const QString& kind)
    {
        const QString file = path(kind + u".tar.gz"_s);
        const Outcome made = run(kPython,
            {QStringLiteral(QUILL_TEST_DATA_DIR "/make_hostile_archive.py"), kind, path(u"voice/en_US-test-low"_s),
                file});
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        return file;
    }

    QTemporaryDir m_dir;
};

// An archive made to fill the disk or to nest past the path limit is refused
// with a message, and nothing of it stays in the voices folder.
TEST_F(VoiceArchiveTest, ArchivesMadeToHarmAreRefusedAndLeaveNothingBehind)
{
    const struct
    {
        const char* kind;
        const char* message;
    } cases[] = {
        {"deep", "nests folders deeper than a voice does"},
        {"many", "holds more than 20000 files and folders"},
        {"sparse", "unpacks to more than 2048 MB"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        const QString file = archive(QString::fromLatin1(test.kind));
        EXPECT_LT(QFileInfo(file).size(), 2 * 1024 * 1024);
        const Outcome installed = runCli({u"install-voice"_s, file});
        EXPECT_EQ(installed.status, 1);
        EXPECT_TRUE(installed.err.contains(QString::fromLatin1(test.message))) << installed.err.toStdString();
        EXPECT_TRUE(installed.out.isEmpty());
        EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();
    }
}

// What no voice needs is left out and named; the voice installs and speaks.
TEST_F(VoiceArchiveTest, OnlyWhatAVoiceNeedsIsInstalledTheRestIsListed)
{
    const Outcome installed = runCli({u"install-voice"_s, archive(u"junk"_s)});
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    EXPECT_EQ(installed.out, u"en_US hostile (neural)\ten_US-hostile-low\n"_s);
    EXPECT_TRUE(installed.err.contains(u"Left out, as no voice needs them:"_s)) << installed.err.toStdString();
    for (const QString& name : {u"notes/readme.txt"_s, u"zeros.bin"_s, u"passwd"_s})
        EXPECT_TRUE(installed.err.contains(name)) << name.toStdString();
    const QDir voice(NeuralVoice::voicesFolder() + u"/en_US-hostile-low"_s);
    QStringList files = voice.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList {u".quillomat-checked"_s, u"dict"_s, u"en_US-test-low.onnx"_s, u"tokens.txt"_s}));
    EXPECT_TRUE(runCli({u"voices"_s}).out.contains(u"en_US hostile (neural)\ten-us\tneural\n"_s));
}

// A folder name with a line break and an escape sequence: installed, listed
// and removed under a name without them, the listing one line a voice.
TEST_F(VoiceArchiveTest, ControlCharactersInNamesNeverReachTheTerminal)
{
    const Outcome installed = runCli({u"install-voice"_s, archive(u"controls"_s)});
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    EXPECT_EQ(installed.out, u"en_US_[2J x (neural)\ten_US_[2J-x-low\n"_s);
    // One put there by hand keeps its name, which is shown without them.
    ASSERT_TRUE(QDir().mkpath(NeuralVoice::voicesFolder() + u"/by\x1b]0;hand\a\nvoice"_s));
    const Outcome listed = runCli({u"voices"_s});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    for (const QString& line : listed.out.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(u'\t'), 2) << line.toStdString();
    EXPECT_TRUE(listed.out.contains(u"en_US_[2J x (neural)\ten-us\tneural\n"_s)) << listed.out.toStdString();
    EXPECT_TRUE(listed.err.contains(u"\"by]0;hand voice\" cannot be used"_s)) << listed.err.toStdString();
    for (const Outcome& outcome : {installed, listed}) {
        EXPECT_FALSE(outcome.out.contains(u'\x1b') || outcome.err.contains(u'\x1b'));
        EXPECT_FALSE(outcome.out.contains(u'\a') || outcome.err.contains(u'\a'));
    }
    const Outcome removed = runCli({u"remove-voice"_s, u"en_US_[2J-x-low"_s});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.out, u"The voice \"en_US_[2J x (neural)\" is removed.\n"_s);
}

// A removal that cannot finish says so, leaves the voice installed and
// listed, and a later one finishes it; a tree nesting past the path limit
// (put there before installations refused it) is removed whole.
TEST_F(VoiceArchiveTest, ARemovalThatCannotFinishSaysSoAndIsRetried)
{
    ASSERT_EQ(runCli({u"install-voice"_s, archive(u"junk"_s)}).status, 0);
    const QString folder = NeuralVoice::voicesFolder() + u"/en_US-hostile-low"_s;
    Undeletable stuck(folder + u"/dict/words.txt"_s);
    if (!stuck.done())
        GTEST_SKIP() << "no file can be made undeletable here";
    const Outcome refused = runCli({u"remove-voice"_s, u"en_US-hostile-low"_s});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(u"could not be removed completely"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"dict/words.txt"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_EQ(voicesFolderEntries(), QStringList {u"en_US-hostile-low"_s});
    EXPECT_TRUE(runCli({u"voices"_s}).out.contains(u"en_US hostile (neural)\ten-us\tneural\n"_s));

    stuck.release();
    const Outcome removed = runCli({u"remove-voice"_s, u"en_US-hostile-low"_s});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();

    // 3,000 folders: a path of 6,000 bytes, past the system's limit of 4,096.
    const QString deep = NeuralVoice::voicesFolder() + u"/en_US-deep-low"_s;
    ASSERT_TRUE(QDir().mkpath(deep));
    const Outcome nested = run(kPython,
        {u"-c"_s,
            u"import os,sys\nos.chdir(sys.argv[1])\nfor _ in range(3000):\n os.mkdir('d')\n os.chdir('d')\n"
            u"open('leaf','w').close()\n"_s,
            deep});
    ASSERT_EQ(nested.status, 0) << nested.err.toStdString();
    const Outcome deepRemoved = runCli({u"remove-voice"_s, u"en_US-deep-low"_s});
    EXPECT_EQ(deepRemoved.status, 0) << deepRemoved.err.toStdString();
    EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();
}

} // namespace
