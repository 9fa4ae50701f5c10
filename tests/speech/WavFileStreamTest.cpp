/*
 * Tests WavFileStream by writing counting-ramp samples through it, closing it, and reading the
 * files back with libsndfile or the shared plain-PCM check. One test covers three rates and
 * channel counts plus an empty file, all of which must stay plain WAV. The other gives the stream
 * a small RIFF size limit. Audio that exactly fills the limit stays plain WAV, while audio that
 * passes it must turn the file into RF64 with every frame intact.
 */
#include "SpeechTestSupport.h"

#include "audio/WavFileStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sndfile.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A ramp, so that a frame lost or repeated in a copy shows.
std::vector<qint16> ramp(qsizetype frames, int channels, int start = 0)
{
    std::vector<qint16> samples(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16((start * channels + int(i)) % 30000);
    return samples;
}

std::vector<qint16> readSamples(const QString& path, int& format)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // An unopenable file gives an empty vector and leaves `format` as the caller set it.
    if (file == nullptr)
        return {};
    // Keeps only the container type bits, such as WAV or RF64, and drops the sample encoding.
    format = info.format & SF_FORMAT_TYPEMASK;
    std::vector<qint16> samples(size_t(info.frames) * size_t(info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

TEST(WavFileStreamTest, EveryFormatIsPlainPcmWavThatStrictReadersTake)
{
    QTemporaryDir dir;
    for (const AudioFormat format : {AudioFormat(8000, 1), AudioFormat(22050, 2), AudioFormat(48000, 2)}) {
        // Labels failures by rate and channels; 22050 Hz stereo shows as 220502.
        SCOPED_TRACE(format.sampleRate() * 10 + format.channels());
        const QString path = dir.filePath(u"%1-%2.wav"_s.arg(format.sampleRate()).arg(format.channels()));
        const auto stream = WavFileStream::create(path, format);
        ASSERT_NE(stream, nullptr);
        const std::vector<qint16> samples = ramp(1001, format.channels());
        ASSERT_TRUE(stream->write(samples.data(), 1001, {}));
        ASSERT_TRUE(stream->close());
        EXPECT_FALSE(stream->isRf64());
        EXPECT_EQ(expectPlainPcmWav(path, format), 1001);
    }
    // No audio at all is still a valid, empty file.
    const QString empty = dir.filePath(u"empty.wav"_s);
    // The stream is closed without any write, and the file must still parse with zero frames.
    ASSERT_TRUE(WavFileStream::create(empty, AudioFormat(16000, 1))->close());
    EXPECT_EQ(expectPlainPcmWav(empty, AudioFormat(16000, 1)), 0);
}

TEST(WavFileStreamTest, AudioPastTheRiffLimitTurnsTheFileIntoRf64WithEveryFrame)
{
    QTemporaryDir dir;
    const AudioFormat format(16000, 2);
    // Room for 1000 frames of 4 bytes.
    const quint64 limit = 4000;

    const QString fits = dir.filePath(u"fits.wav"_s);
    // 16-bit stereo frames take 4 bytes, so 1000 frames are exactly 4000 bytes: at the limit, not
    // past it, so the file stays plain WAV.
    const auto exact = WavFileStream::create(fits, format, nullptr, limit);
    const std::vector<qint16> all = ramp(1000, 2);
    ASSERT_TRUE(exact->write(all.data(), 1000, {}));
    ASSERT_TRUE(exact->close());
    EXPECT_FALSE(exact->isRf64());
    EXPECT_EQ(expectPlainPcmWav(fits, format), 1000);

    const QString grows = dir.filePath(u"grows.wav"_s);
    const auto stream = WavFileStream::create(grows, format, nullptr, limit);
    std::vector<qint16> expected;
    // Five writes of 300 frames give 1500 frames, or 6000 bytes, crossing the limit during the
    // fourth write (1200 frames, 4800 bytes). Each chunk continues the ramp, so a lost or repeated
    // frame breaks the comparison.
    for (int chunk = 0; chunk < 5; ++chunk) {
        const std::vector<qint16> samples = ramp(300, 2, chunk * 300);
        ASSERT_TRUE(stream->write(samples.data(), 300, {}));
        expected.insert(expected.end(), samples.begin(), samples.end());
    }
    EXPECT_TRUE(stream->isRf64());
    EXPECT_EQ(stream->framesWritten(), 1500u);
    ASSERT_TRUE(stream->close());

    QFile file(grows);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), "RF64");
    file.close();
    int container = 0;
    EXPECT_EQ(readSamples(grows, container), expected);
    EXPECT_EQ(container, SF_FORMAT_RF64);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
