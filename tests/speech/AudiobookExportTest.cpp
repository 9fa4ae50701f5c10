/*
 * Tests AudiobookExporter end to end, using the external tools ffmpeg, ffprobe and lame and
 * libsndfile for input files. An export joins chapter audio into one AAC file with chapter marks,
 * book tags, a cover and permissions from the umask, reporting progress on the way. Each chapter
 * is encoded into a cache file named by AudioCompanionFiles::audiobookCache and reused until its
 * audio or the encoding settings change. Cancellation, bad input, a missing tool and a failing
 * encoder must each keep the previous book and leave no stray files. ChannelCheck and the
 * FFMETADATA text builder are tested on their own.
 */
#include "SpeechTestSupport.h"

#include "audio/ChannelCheck.h"
#include "export/AudiobookExporter.h"
#include "library/AudioCompanionFiles.h"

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

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What ffprobe reads from a file: format, streams and chapters.
QJsonObject probeAudio(const QString& path)
{
    // ffprobe prints JSON with format, streams and chapters. The wait is bounded at 60 s; output
    // that is not JSON gives an empty object.
    QProcess process;
    process.start(u"ffprobe"_s,
        {u"-v"_s, u"error"_s, u"-show_format"_s, u"-show_streams"_s, u"-show_chapters"_s, u"-of"_s, u"json"_s, path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// ffprobe reports times and durations as JSON strings, so the string is converted, not the number.
double seconds(const QJsonValue& value)
{
    return value.toString().toDouble();
}

// The book's sound as 48 kHz mono samples, decoded by ffmpeg.
std::vector<short> decodeMono48k(const QString& path)
{
    // Raw signed 16-bit little-endian mono at 48 kHz is written to standard output ("-").
    QProcess process;
    process.start(u"ffmpeg"_s,
        {u"-v"_s, u"error"_s, u"-i"_s, path, u"-ac"_s, u"1"_s, u"-ar"_s, u"48000"_s, u"-f"_s, u"s16le"_s, u"-"_s});
    process.waitForFinished(60000);
    const QByteArray bytes = process.readAllStandardOutput();
    // Integer division drops an odd trailing byte, so memcpy never reads past the data.
    std::vector<short> samples(size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// The loudest sample between two times (seconds) of 48 kHz samples.
int peakBetween(const std::vector<short>& samples, double from, double to)
{
    int peak = 0;
    // The index range is clamped to 0 and to the sample count. For example, from 0.5 to 0.503
    // covers samples 24000 up to 24144.
    for (auto i = size_t(std::max(0.0, from * 48000)); i < std::min(samples.size(), size_t(to * 48000)); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// Inode and modification time in nanoseconds. A file replaced by rename gets a new inode and a
// rewritten file a new time, so equal stamps mean the cache file was not touched.
struct FileStamp
{
    ino_t inode = 0;
    qint64 modified = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const QString& path)
{
    struct stat info
    {
    };
    // A missing file gives the all-zero stamp.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Nanoseconds are seconds × 10^9 plus the nanosecond part.
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// What ffprobe says of a file's first audio stream.
QJsonObject audioStream(const QString& path)
{
    // Only the first stream is read.
    return probeAudio(path)[u"streams"_s].toArray().first().toObject();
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
        // The titles contain '=', ';', '#' and non-ASCII letters, which the chapter metadata must
        // escape or carry as they are.
        m_params.chapters = {{u"Part One: = the start; #1"_s, path(u"one.wav"_s)},
            {u"Zwei – Übergang"_s, path(u"two.wav"_s)}, {u"Three"_s, path(u"three.mp3"_s)}};
        m_params.outFile = path(u"book.m4b"_s);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Files in the folder other than the inputs, their cached encodings and
    // the target: leftovers.
    QStringList leftovers() const
    {
        // Hidden files are listed as well, so hidden temporary files also count as leftovers.
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& input :
            {u"one.wav"_s, u"two.wav"_s, u"three-source.wav"_s, u"three.mp3"_s, u"cover.png"_s, u"book.m4b"_s}) {
            names.removeAll(input);
            // Each input's cached encoding is expected to remain and is not a leftover.
            names.removeAll(AudioCompanionFiles::audiobookCache(input));
        }
        return names;
    }

    // Stamps are in chapter order, so index i is chapter i's cache.
    std::vector<FileStamp> cacheStamps() const
    {
        std::vector<FileStamp> stamps;
        for (const AudiobookChapter& chapter : m_params.chapters)
            stamps.push_back(stamp(AudioCompanionFiles::audiobookCache(chapter.audioFile)));
        return stamps;
    }

    QTemporaryDir m_dir;
    AudiobookParams m_params;
};

TEST_F(AudiobookExportTest, JoinsTheChaptersWithMarksWhereEachChapterStartsAndTheBooksTags)
{
    m_params.coverImage = path(u"cover.png"_s);
    std::vector<int> seen;
    // With umask 027, a file created with mode 0666 gets 0640; the old mask is restored right
    // after the export.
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
    // Progress never goes back and ends at 100.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);

    // Each mark where its chapter's tone begins: the tone at full strength just
    // after it, and just before it only the last of the encoder's padding and
    // priming (the WAV chapters; the MP3's own sound starts with silence). The
    // joined chapters keep their lengths; the book grows by at most two AAC
    // frames a chapter.
    const QJsonObject probe = probeAudio(m_params.outFile);
    const QJsonArray chapters = probe[u"chapters"_s].toArray();
    ASSERT_EQ(chapters.size(), 3);
    ASSERT_EQ(result.chapterStarts.size(), 3u);
    const std::vector<short> sound = decodeMono48k(m_params.outFile);
    // One AAC frame is 1024 samples, about 21.3 ms at 48 kHz.
    const double frameSeconds = 1024.0 / 48000;
    // The running sum of the sources' own durations as ffprobe reads them.
    double sourceStart = 0.0;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject chapter = chapters[i].toObject();
        EXPECT_EQ(chapter[u"tags"_s].toObject()[u"title"_s].toString(), m_params.chapters[size_t(i)].title);
        const double start = seconds(chapter[u"start_time"_s]);
        EXPECT_NEAR(start, result.chapterStarts[size_t(i)], 0.001) << i;
        EXPECT_GE(start, sourceStart - 0.001) << i;
        // Chapter i may start up to two frames per earlier chapter late: at most about 85 ms for
        // chapter 2.
        EXPECT_LE(start, sourceStart + 2 * i * frameSeconds) << i;
        // The exact start; the mark is rounded to the millisecond.
        const double exact = result.chapterStarts[size_t(i)];
        // Only chapter 1 is checked for quiet just before its mark. Chapter 0 starts at 0, and
        // chapter 2 follows the MP3-free WAV with nothing to compare.
        if (i == 1) {
            EXPECT_LT(peakBetween(sound, exact - 0.0015, exact - 0.0001), 1000);
        }
        if (i < 2) {
            // The MP3 chapter's sound starts with silence, so only the two WAV chapters must be
            // loud (above 7000) within 3 ms of the mark.
            EXPECT_GT(peakBetween(sound, exact + 0.0001, exact + 0.003), 7000) << i;
        }
        sourceStart += seconds(probeAudio(m_params.chapters[size_t(i)].audioFile)[u"format"_s][u"duration"_s]);
    }
    const QJsonObject format = probe[u"format"_s].toObject();
    EXPECT_NEAR(seconds(format[u"duration"_s]), result.duration, 0.01);
    EXPECT_GE(result.duration, sourceStart - 0.01);
    // The book may be up to four frames, about 85 ms, longer than the sum of the sources.
    EXPECT_LE(result.duration, sourceStart + 4 * frameSeconds);
    const QJsonObject tags = format[u"tags"_s].toObject();
    EXPECT_EQ(tags[u"title"_s].toString(), u"The Long Road"_s);
    EXPECT_EQ(tags[u"album"_s].toString(), u"The Long Road"_s);
    EXPECT_EQ(tags[u"artist"_s].toString(), u"Ann Writer"_s);
    EXPECT_EQ(tags[u"album_artist"_s].toString(), u"Ann Writer"_s);
    EXPECT_EQ(tags[u"genre"_s].toString(), u"Audiobook"_s);

    bool aac = false;
    bool cover = false;
    // Any AAC stream and any attached-picture stream are enough.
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
    // An earlier export that every unsuccessful run below must leave intact.
    QFile old(m_params.outFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();

    std::stop_source stop;
    m_params.stop = stop.get_token();
    // Stopped once the lengths are known: the encoder is being started or runs.
    const AudiobookResult cancelled = AudiobookExporter::exportBook(m_params, [&](int percent) {
        // The stop is requested once progress reaches 5, which must give Cancelled rather than
        // Exported.
        if (percent >= 5)
            stop.request_stop();
    });
    EXPECT_EQ(cancelled.outcome, AudiobookResult::Outcome::Cancelled);

    // A copy with no stop token. The added junk.wav holds no audio, so the export fails with a
    // message naming it.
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
    // An ffmpeg path that does not exist gives ToolMissing, with the path in the message.
    broken.ffmpeg = path(u"no-such-ffmpeg"_s);
    const AudiobookResult missing = AudiobookExporter::exportBook(broken);
    EXPECT_EQ(missing.outcome, AudiobookResult::Outcome::ToolMissing);
    EXPECT_TRUE(missing.message.contains(u"no-such-ffmpeg"_s)) << missing.message.toStdString();

    // After the cancelled, failed and tool-missing runs, the old book's bytes are unchanged.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older export");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(AudiobookExportTest, EncodesAChapterAgainOnlyWhenItsAudioOrTheEncodingChanged)
{
    const AudiobookResult first = AudiobookExporter::exportBook(m_params);
    ASSERT_EQ(first.outcome, AudiobookResult::Outcome::Exported) << first.message.toStdString();
    // The first export encodes all three chapters into their caches.
    EXPECT_EQ(first.encoded, 3);
    // Every chapter's channels are alike (two.wav duplicates one channel): mono,
    // at the highest of the chapters' rates, 64 kb/s.
    for (const AudiobookChapter& chapter : m_params.chapters) {
        // Each cache is mono at 48000 Hz (the highest of 22050, 48000 and 16000), with a bit rate
        // within 16 kb/s of 64000.
        const QJsonObject stream = audioStream(AudioCompanionFiles::audiobookCache(chapter.audioFile));
        EXPECT_EQ(stream[u"channels"_s].toInt(), 1) << chapter.audioFile.toStdString();
        EXPECT_EQ(stream[u"sample_rate"_s].toString(), u"48000"_s);
        EXPECT_NEAR(stream[u"bit_rate"_s].toString().toDouble(), 64000, 16000);
    }
    const std::vector<FileStamp> made = cacheStamps();

    const AudiobookResult again = AudiobookExporter::exportBook(m_params);
    ASSERT_EQ(again.outcome, AudiobookResult::Outcome::Exported) << again.message.toStdString();
    // Nothing changed, so nothing is encoded again, the caches keep their stamps and the chapter
    // starts are identical.
    EXPECT_EQ(again.encoded, 0);
    EXPECT_EQ(cacheStamps(), made);
    EXPECT_EQ(again.chapterStarts, first.chapterStarts);

    // New audio for the second chapter (renamed into place, as a render does).
    writeToneWav(path(u"new-two.wav"_s), 48000, 2, 0.9);
    // Rename gives two.wav a new inode, as a render does; only chapter 1 must be encoded again.
    ASSERT_EQ(::rename(QFile::encodeName(path(u"new-two.wav"_s)).constData(),
                  QFile::encodeName(path(u"two.wav"_s)).constData()),
        0);
    const AudiobookResult changed = AudiobookExporter::exportBook(m_params);
    ASSERT_EQ(changed.outcome, AudiobookResult::Outcome::Exported) << changed.message.toStdString();
    EXPECT_EQ(changed.encoded, 1);
    const std::vector<FileStamp> afterChange = cacheStamps();
    EXPECT_EQ(afterChange[0], made[0]);
    EXPECT_NE(afterChange[1], made[1]);
    EXPECT_EQ(afterChange[2], made[2]);
    // The new second chapter lasts 0.9 s, so chapter 2 starts that much after chapter 1, within
    // two frames plus 1 ms.
    EXPECT_NEAR(changed.chapterStarts[2] - changed.chapterStarts[1], 0.9, 2 * 1024.0 / 48000 + 0.001);
    EXPECT_NEAR(seconds(probeAudio(m_params.outFile)[u"chapters"_s].toArray()[2].toObject()[u"start_time"_s]),
        changed.chapterStarts[2], 0.001);

    // Another bitrate is another encoding of every chapter.
    m_params.bitrate = 96;
    // 96 kb/s is a different encoding, so all three chapters are encoded again; the book's rate
    // must be within 24 kb/s of 96000.
    const AudiobookResult richer = AudiobookExporter::exportBook(m_params);
    ASSERT_EQ(richer.outcome, AudiobookResult::Outcome::Exported) << richer.message.toStdString();
    EXPECT_EQ(richer.encoded, 3);
    EXPECT_NEAR(audioStream(m_params.outFile)[u"bit_rate"_s].toString().toDouble(), 96000, 24000);

    // A chapter whose channels differ makes the whole book stereo.
    const QString wide = path(u"wide.wav"_s);
    {
        // Half a second at 48 kHz, with a 330 Hz sine of amplitude 6000 in the left channel and
        // silence in the right. The channels differ, so the whole book must be stereo, and all
        // four chapters are encoded.
        SF_INFO info {};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(QFile::encodeName(wide).constData(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        std::vector<short> samples(2 * 24000);
        for (size_t i = 0; i < 24000; ++i)
            samples[2 * i] = short(6000 * std::sin(2 * M_PI * 330 * double(i) / 48000));
        sf_writef_short(file, samples.data(), 24000);
        sf_close(file);
    }
    m_params.chapters.push_back({u"Wide"_s, wide});
    const AudiobookResult stereo = AudiobookExporter::exportBook(m_params);
    ASSERT_EQ(stereo.outcome, AudiobookResult::Outcome::Exported) << stereo.message.toStdString();
    EXPECT_EQ(stereo.encoded, 4);
    EXPECT_EQ(audioStream(m_params.outFile)[u"channels"_s].toInt(), 2);
    // The extra chapter's file and cache are removed so that the leftover check sees only the
    // usual files.
    ASSERT_TRUE(QFile::remove(AudioCompanionFiles::audiobookCache(wide)));
    ASSERT_TRUE(QFile::remove(wide));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(AudiobookExportTest, AFailedEncodeLeavesNoCachedFileAndKeepsTheOldBook)
{
    ASSERT_EQ(AudiobookExporter::exportBook(m_params).outcome, AudiobookResult::Outcome::Exported);
    // The bytes of a good export, to compare after the failed one.
    const QByteArray before = [&] {
        QFile book(m_params.outFile);
        return book.open(QIODevice::ReadOnly) ? book.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // An encoder that writes half a file and then finds the disk full.
    const QString fake = path(u"full-disk-ffmpeg"_s);
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The fake encoder passes version queries to the real ffmpeg so that the tool check succeeds.
    // For any other call, it takes the last argument, strips a "file:" prefix, writes half a file
    // there, reports a full disk and exits with 1.
    script.write("#!/bin/sh\n"
                 "case \"$*\" in *-version*) exec ffmpeg \"$@\";; esac\n"
                 "for last; do :; done\n"
                 "printf 'half an encoding' > \"${last#file:}\"\n"
                 "echo 'Error writing trailer: No space left on device' >&2\n"
                 "exit 1\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The new two.wav makes its cache stale, so the fake encoder is run for that chapter.
    writeToneWav(path(u"new-two.wav"_s), 48000, 2, 0.5);
    ASSERT_EQ(::rename(QFile::encodeName(path(u"new-two.wav"_s)).constData(),
                  QFile::encodeName(path(u"two.wav"_s)).constData()),
        0);
    // The failed encode must not replace this cache, so its stamp must stay the same.
    const FileStamp oldEncoding = stamp(AudioCompanionFiles::audiobookCache(path(u"two.wav"_s)));
    m_params.ffmpeg = fake;
    const AudiobookResult failed = AudiobookExporter::exportBook(m_params);
    EXPECT_EQ(failed.outcome, AudiobookResult::Outcome::Failed);
    EXPECT_TRUE(failed.message.contains(u"No space left on device"_s)) << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains(u"two.wav"_s)) << failed.message.toStdString();
    // The old encoding stays (it no longer matches, so the next export redoes it).
    EXPECT_EQ(stamp(AudioCompanionFiles::audiobookCache(path(u"two.wav"_s))), oldEncoding);
    QFile book(m_params.outFile);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_EQ(book.readAll(), before);
    ASSERT_TRUE(QFile::remove(fake));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST(ChannelCheck, FindsWhetherEveryChannelCarriesTheSameSound)
{
    const QTemporaryDir dir;
    // Writes 48000 frames at 24 kHz (2 s) of a sawtooth from -5000 to 4950, the same in every
    // channel. differAt adds one to channel 1 at that frame.
    const auto write = [&](const QString& name, int channels, qint64 differAt) {
        const QString file = dir.filePath(name);
        SF_INFO info {};
        info.samplerate = 24000;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
        std::vector<short> samples(size_t(48000 * channels));
        for (size_t frame = 0; frame < 48000; ++frame) {
            for (int c = 0; c < channels; ++c)
                samples[frame * size_t(channels) + size_t(c)] = short(frame % 200 * 50 - 5000);
        }
        if (differAt >= 0)
            samples[size_t(differAt) * size_t(channels) + 1] += 1;
        sf_writef_short(out, samples.data(), 48000);
        sf_close(out);
        return file;
    };
    const struct
    {
        QString file;
        bool readable;
        int channels;
        bool identical;
    } cases[] = {
        {write(u"mono.wav"_s, 1, -1), true, 1, true},
        {write(u"same.wav"_s, 2, -1), true, 2, true},
        // One step apart in the very last sample: the whole file is compared.
        {write(u"last-differs.wav"_s, 2, 47999), true, 2, false},
        {write(u"first-differs.wav"_s, 2, 0), true, 2, false},
        {dir.filePath(u"missing.wav"_s), false, 0, false},
    };
    // A missing file must be unreadable, with 0 channels and not identical.
    for (const auto& test : cases) {
        const ChannelCheck::Result result = ChannelCheck::examine(test.file);
        EXPECT_EQ(result.readable, test.readable) << test.file.toStdString();
        EXPECT_EQ(result.channels, test.channels) << test.file.toStdString();
        EXPECT_EQ(result.identical, test.identical) << test.file.toStdString();
        if (test.readable) {
            EXPECT_EQ(result.frames, 48000) << test.file.toStdString();
            EXPECT_EQ(result.sampleRate, 24000);
        }
    }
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
    // A backslash is put before '=', ';', '#' and '\', and a CRLF becomes a backslash followed by
    // a newline.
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
