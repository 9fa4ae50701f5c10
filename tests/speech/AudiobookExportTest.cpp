#include "SpeechTestSupport.h"

#include "speech/AudiobookExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What ffprobe reads from a file: format, streams and chapters.
QJsonObject probeAudio(const QString& path)
{
    QProcess process;
    process.start(u"ffprobe"_s,
        {u"-v"_s, u"error"_s, u"-show_format"_s, u"-show_streams"_s, u"-show_chapters"_s, u"-of"_s, u"json"_s, path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

double seconds(const QJsonValue& value)
{
    return value.toString().toDouble();
}

class AudiobookExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Mixed inputs: WAV at two rates, one MP3 made by the encoder.
        writeToneWav(path(u"one.wav"_s), 22050, 1, 1.3);
        writeToneWav(path(u"two.wav"_s), 48000, 2, 0.7);
        writeToneWav(path(u"three-source.wav"_s), 16000, 1, 1.1);
        QProcess lame;
        lame.start(u"lame"_s, {u"--quiet"_s, path(u"three-source.wav"_s), path(u"three.mp3"_s)});
        ASSERT_TRUE(lame.waitForFinished(60000));
        ASSERT_EQ(lame.exitCode(), 0);
        QImage cover(32, 32, QImage::Format_RGB32);
        cover.fill(Qt::darkGreen);
        ASSERT_TRUE(cover.save(path(u"cover.png"_s)));

        m_params.title = u"The Long Road"_s;
        m_params.author = u"Ann Writer"_s;
        m_params.chapters = {{u"Part One: = the start; #1"_s, path(u"one.wav"_s)},
            {u"Zwei – Übergang"_s, path(u"two.wav"_s)}, {u"Three"_s, path(u"three.mp3"_s)}};
        m_params.outFile = path(u"book.m4b"_s);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Files in the folder other than the inputs and the target: leftovers.
    QStringList leftovers() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& input :
            {u"one.wav"_s, u"two.wav"_s, u"three-source.wav"_s, u"three.mp3"_s, u"cover.png"_s, u"book.m4b"_s})
            names.removeAll(input);
        return names;
    }

    QTemporaryDir m_dir;
    AudiobookParams m_params;
};

TEST_F(AudiobookExportTest, JoinsTheChaptersWithMarksWhereEachChapterStartsAndTheBooksTags)
{
    m_params.coverImage = path(u"cover.png"_s);
    std::vector<int> seen;
    const mode_t savedMask = ::umask(027);
    const AudiobookResult result
        = AudiobookExporter::exportBook(m_params, [&](int percent) { seen.push_back(percent); });
    ::umask(savedMask);
    ASSERT_EQ(result.outcome, AudiobookResult::Outcome::Exported) << result.message.toStdString();
    struct stat made
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(m_params.outFile).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0640u); // as the umask has it
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);

    const QJsonObject probe = probeAudio(m_params.outFile);
    const QJsonArray chapters = probe[u"chapters"_s].toArray();
    ASSERT_EQ(chapters.size(), 3);
    double expectedStart = 0.0;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject chapter = chapters[i].toObject();
        EXPECT_EQ(chapter[u"tags"_s].toObject()[u"title"_s].toString(), m_params.chapters[size_t(i)].title);
        EXPECT_NEAR(seconds(chapter[u"start_time"_s]), expectedStart, 0.05) << i;
        expectedStart += seconds(probeAudio(m_params.chapters[size_t(i)].audioFile)[u"format"_s][u"duration"_s]);
    }
    const QJsonObject format = probe[u"format"_s].toObject();
    EXPECT_NEAR(seconds(format[u"duration"_s]), expectedStart, 0.1);
    const QJsonObject tags = format[u"tags"_s].toObject();
    EXPECT_EQ(tags[u"title"_s].toString(), u"The Long Road"_s);
    EXPECT_EQ(tags[u"album"_s].toString(), u"The Long Road"_s);
    EXPECT_EQ(tags[u"artist"_s].toString(), u"Ann Writer"_s);
    EXPECT_EQ(tags[u"album_artist"_s].toString(), u"Ann Writer"_s);
    EXPECT_EQ(tags[u"genre"_s].toString(), u"Audiobook"_s);

    bool aac = false;
    bool cover = false;
    for (const QJsonValue& value : probe[u"streams"_s].toArray()) {
        const QJsonObject stream = value.toObject();
        aac = aac || stream[u"codec_name"_s].toString() == u"aac"_s;
        cover = cover || stream[u"disposition"_s].toObject()[u"attached_pic"_s].toInt() == 1;
    }
    EXPECT_TRUE(aac);
    EXPECT_TRUE(cover);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(AudiobookExportTest, CancelOrFailureLeavesNoPartialFileAndKeepsAnOldOne)
{
    QFile old(m_params.outFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();

    std::stop_source stop;
    m_params.stop = stop.get_token();
    // Stopped once the lengths are known: the encoder is being started or runs.
    const AudiobookResult cancelled = AudiobookExporter::exportBook(m_params, [&](int percent) {
        if (percent >= 5)
            stop.request_stop();
    });
    EXPECT_EQ(cancelled.outcome, AudiobookResult::Outcome::Cancelled);

    AudiobookParams broken = m_params;
    broken.stop = {};
    QFile junk(path(u"junk.wav"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not audio at all");
    junk.close();
    broken.chapters.push_back({u"Junk"_s, junk.fileName()});
    const AudiobookResult failed = AudiobookExporter::exportBook(broken);
    EXPECT_EQ(failed.outcome, AudiobookResult::Outcome::Failed);
    EXPECT_TRUE(failed.message.contains(u"junk.wav"_s)) << failed.message.toStdString();
    junk.remove();

    broken.chapters = m_params.chapters;
    broken.ffmpeg = path(u"no-such-ffmpeg"_s);
    const AudiobookResult missing = AudiobookExporter::exportBook(broken);
    EXPECT_EQ(missing.outcome, AudiobookResult::Outcome::ToolMissing);
    EXPECT_TRUE(missing.message.contains(u"no-such-ffmpeg"_s)) << missing.message.toStdString();

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older export");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST(AudiobookMetadata, ValuesAreEscapedAndChapterEndsComeFromTheRunningSum)
{
    const struct
    {
        QString value;
        QString escaped;
    } cases[] = {
        {u"plain"_s, u"plain"_s},
        {u"a=b;c#d\\e"_s, u"a\\=b\\;c\\#d\\\\e"_s},
        {u"two\r\nlines"_s, u"two\\\nlines"_s},
    };
    for (const auto& test : cases)
        EXPECT_EQ(AudiobookExporter::escapeMetadata(test.value), test.escaped) << test.value.toStdString();

    AudiobookParams params;
    params.title = u"T"_s;
    params.chapters = {{u"a"_s, {}}, {u"b"_s, {}}, {u"c"_s, {}}};
    // Three times 1.0004 s: rounding each length alone would lose the 1 ms.
    const QString text = AudiobookExporter::metadataText(params, {1.0004, 1.0004, 1.0004});
    EXPECT_TRUE(text.startsWith(u";FFMETADATA1\n"_s));
    EXPECT_TRUE(text.contains(u"START=0\nEND=1000\ntitle=a"_s));
    EXPECT_TRUE(text.contains(u"START=1000\nEND=2001\ntitle=b"_s));
    EXPECT_TRUE(text.contains(u"START=2001\nEND=3001\ntitle=c"_s));
}

} // namespace
