#include "SpeechTestSupport.h"

#include "library/PronunciationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

Outcome RunCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILL_CLI_BINARY), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

class CliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile text(Path(u"text.txt"_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Caf\xC3\xA9 at noon. The river \xF0\x9F\x98\x80 ran on.\n");
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(CliTest, NoCommandOrAnUnknownOneShowsTheUsageAndFails)
{
    for (const QStringList& arguments : {QStringList {}, QStringList {u"frobnicate"_s}}) {
        const Outcome result = RunCli(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(u"import-web URL --book BOOK [--all]"_s)) << result.err.toStdString();
    }
    EXPECT_TRUE(RunCli({u"frobnicate"_s}).err.startsWith(u"Unknown command \"frobnicate\""_s));
    const Outcome help = RunCli({u"--help"_s});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(u"import-web URL --book BOOK [--all]"_s));
}

TEST_F(CliTest, VoicesListsNameAndLanguage)
{
    const Outcome result = RunCli({u"voices"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 10);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(u'\t'), 1) << line.toStdString();
    EXPECT_TRUE(lines.contains(u"English (America)\ten-us"_s));
}

TEST_F(CliTest, SpeakFileWritesTheQualityAndTheWords)
{
    const Outcome result = RunCli({u"speak-file"_s, Path(u"text.txt"_s), u"--out"_s, Path(u"out.wav"_s), u"--quality"_s,
        u"44kHz 16 Bit Mono"_s, u"--voice"_s, u"English (America)"_s, u"--words"_s, Path(u"words.tsv"_s)});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const WavInfo info = ReadWav(Path(u"out.wav"_s));
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 1);
    EXPECT_GT(info.peak, 3000);
    EXPECT_EQ(ExpectPlainPcmWav(Path(u"out.wav"_s), CAudioFormat(44100, 1)), info.frames);

    QFile words(Path(u"words.tsv"_s));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.first(), u"0\t0\t4\tCafé"_s);
    qint64 lastMs = -1;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 4);
        EXPECT_GE(fields[0].toLongLong(), lastMs);
        lastMs = fields[0].toLongLong();
    }
    EXPECT_EQ(lines.last().section(u'\t', 3), u"on"_s);
    EXPECT_LT(lastMs, qint64(info.Seconds() * 1000));
}

TEST_F(CliTest, BadInputIsRefusedWithoutLeavingAFile)
{
    struct Case
    {
        QStringList extra;
        QString message;
    };
    const std::vector<Case> cases {
        {{u"--quality"_s, u"96kHz"_s}, u"48kHz 16 Bit Stereo"_s}, // lists the valid ones
        {{u"--voice"_s, u"Nobody"_s}, u"Unknown voice"_s},
        {{u"--speed"_s, u"11"_s}, u"--speed must be"_s},
        {{u"--volume"_s, u"-1"_s}, u"--volume must be"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        const Outcome result
            = RunCli(QStringList {u"speak-file"_s, Path(u"text.txt"_s), u"--out"_s, Path(u"bad.wav"_s)} + test.extra);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(test.message)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(u"bad.wav"_s)));
    }
    const Outcome missing = RunCli({u"speak-file"_s, Path(u"none.txt"_s), u"--out"_s, Path(u"bad.wav"_s)});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(u"Cannot read the text file"_s));
    EXPECT_FALSE(QFileInfo::exists(Path(u"bad.wav"_s)));
}

TEST_F(CliTest, PronunciationRulesChangeTheSpeechButWordsNameTheOriginalText)
{
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto speak = [&](const QString& name, const QStringList& extra) {
        const Outcome result = RunCli(QStringList {u"speak-file"_s, Path(u"text.txt"_s), u"--out"_s,
                                          Path(name + u".wav"_s), u"--words"_s, Path(name + u".tsv"_s)}
            + extra);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        QFile words(Path(name + u".tsv"_s));
        EXPECT_TRUE(words.open(QIODevice::ReadOnly));
        QStringList spoken;
        const QString text = u"Caf\u00E9 at noon. The river \U0001F600 ran on.\n"_s;
        for (const QString& line : QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            EXPECT_EQ(text.mid(fields[1].toInt(), fields[2].toInt()), fields[3]); // offsets into the original
            spoken << fields[3];
        }
        return std::make_pair(spoken, ReadWav(Path(name + u".wav"_s)).Seconds());
    };
    const auto [plainWords, plain] = speak(u"plain"_s, {});
    // The global list, from the program's data folder.
    ASSERT_TRUE(write(PronunciationFiles::globalFile(), "river\tbig wide river\tword\n"));
    const auto [globalWords, global] = speak(u"global"_s, {});
    EXPECT_EQ(globalWords, plainWords); // "big wide river" highlights "river" once
    EXPECT_GT(global, plain + 0.3);
    // A lexicon is used instead of the global list.
    ASSERT_TRUE(write(Path(u"lexicon.tsv"_s), "# mine\nat noon\tat twelve o'clock midday\tword\n"));
    const auto [lexiconWords, lexicon] = speak(u"lexicon"_s, {u"--lexicon"_s, Path(u"lexicon.tsv"_s)});
    EXPECT_TRUE(lexiconWords.contains(u"at noon"_s)) << lexiconWords.join(u'|').toStdString();
    EXPECT_TRUE(lexiconWords.contains(u"river"_s));
    EXPECT_GT(lexicon, plain + 0.3);
    EXPECT_LT(lexicon, global + 0.5);

    // A bad rule stops the command before anything is written, naming the line.
    ASSERT_TRUE(write(Path(u"bad.tsv"_s), "ok\tfine\n\n([a-z\tx\tregex\n"));
    for (const QString& lexiconFile : {Path(u"bad.tsv"_s), Path(u"none.tsv"_s)}) {
        const Outcome result = RunCli(
            {u"speak-file"_s, Path(u"text.txt"_s), u"--out"_s, Path(u"bad.wav"_s), u"--lexicon"_s, lexiconFile});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(lexiconFile == Path(u"bad.tsv"_s) ? u"line 3"_s : u"do not exist"_s))
            << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(u"bad.wav"_s)));
    }
}

TEST_F(CliTest, RenderCreatesEachChaptersAudioAndReportsTheMissing)
{
    ASSERT_EQ(RunCli({u"new-book"_s}).status, 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(RunCli({u"new-chapter"_s, u"0"_s}).status, 0);
    const QStringList chapters = RunCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    ASSERT_EQ(chapters.size(), 3);
    // Chapters 0 and 2 get a text file; chapter 1 has none.
    for (const int index : {0, 2}) {
        QFile text(chapters[index].section(u'\t', 11, 11));
        ASSERT_TRUE(QFileInfo(text.fileName()).absoluteDir().mkpath(u"."_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("A short chapter.");
    }
    const Outcome result = RunCli({u"render"_s, u"0"_s, u"--jobs"_s, u"2"_s});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(u"chapter 1 \"Book_1_Chapter_1\" skipped: its text file"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"Failed: 1 \"Book_1_Chapter_1\""_s));
    const QStringList after = RunCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    for (const int index : {0, 2}) {
        const QString audio = after[index].section(u'\t', 13, 13);
        EXPECT_EQ(ReadWav(audio).sampleRate, 48000) << audio.toStdString();
        EXPECT_FALSE(after[index].section(u'\t', 16, 16).isEmpty()); // the WAV size statistic
    }
    EXPECT_TRUE(after[1].section(u'\t', 16, 16).isEmpty());
}

} // namespace
