/*
 * Helpers shared by the speech tests: reading a WAV back through libsndfile for its format, length
 * and peak; writing a sine tone to play back; speaking text into a WAV through the service and
 * collecting the events it queued; forcing null audio; and checking that a file is plain
 * 44-byte-header PCM WAV both byte by byte and through Python's wave module.
 */
#include "SpeechTestSupport.h"

#include "audio/WavFileStream.h"
#include "synthesis/SpeechService.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

WavInfo readWav(const QString& path)
{
    WavInfo result;
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // On failure the result keeps opened false and every other field zero.
    if (file == nullptr)
        return result;
    result.opened = true;
    result.sampleRate = info.samplerate;
    result.channels = info.channels;
    result.frames = info.frames;
    // Keeps only libsndfile's major format, so a 16-bit WAV reads as SF_FORMAT_WAV (0x010000)
    // whatever its sample subtype.
    result.format = info.format & SF_FORMAT_TYPEMASK;
    std::vector<short> buffer(4096 * size_t(info.channels));
    for (;;) {
        // Reads up to 4096 frames at a time into an interleaved buffer, so each pass covers read ×
        // channels samples.
        const sf_count_t read = sf_readf_short(file, buffer.data(), 4096);
        if (read <= 0)
            break;
        for (sf_count_t i = 0; i < read * info.channels; ++i)
            result.peak = std::max(result.peak, std::abs(int(buffer[size_t(i)])));
    }
    sf_close(file);
    return result;
}

void writeToneWav(const QString& path, int sampleRate, int channels, double seconds)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // For example 0.4 s at 44100 Hz gives 17640 frames.
    const auto frames = sf_count_t(seconds * sampleRate);
    std::vector<short> samples(size_t(frames) * size_t(channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        // A 440 Hz sine at amplitude 8000, the same value written to every channel.
        const auto value = short(8000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] = value;
    }
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

std::vector<SpeechEvent> renderToFile(
    SpeechService& service, const QString& text, const QString& path, AudioFormat format)
{
    const std::shared_ptr<WavFileStream> stream = WavFileStream::create(path, format);
    if (!stream)
        return {};
    service.setInterest(true, true);
    // Drops events from any earlier speech so the returned list belongs to this render only.
    takeAllEvents(service);
    service.speak(text, stream);
    service.waitUntilDone(120000);
    // Closed before returning, so the file is complete when callers read it back.
    stream->close();
    return takeAllEvents(service);
}

std::vector<SpeechEvent> takeAllEvents(SpeechService& service)
{
    std::vector<SpeechEvent> events;
    while (const std::optional<SpeechEvent> event = service.takeEvent())
        events.push_back(*event);
    return events;
}

void useNullAudio()
{
    qputenv("QUILLOMAT_NULL_AUDIO", "1");
}

namespace {

quint32 littleEndian(const QByteArray& bytes, qsizetype offset, int size)
{
    quint32 value = 0;
    // Builds the value from the highest byte down: bytes 24 00 00 00 at size 4 give 36.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

} // namespace

qint64 expectPlainPcmWav(const QString& path, AudioFormat format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return -1;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44) {
        ADD_FAILURE() << "header too short: " << bytes.size();
        return -1;
    }
    // Everything past a fixed 44-byte header counts as sample data, so any extra chunk would break
    // the checks below.
    const quint32 dataBytes = quint32(bytes.size() - 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size is the file size minus 8: 36 header bytes after the size field plus the data.
    EXPECT_EQ(littleEndian(bytes, 4, 4), 36 + dataBytes);
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(bytes, 16, 4), 16u);
    EXPECT_EQ(littleEndian(bytes, 20, 2), 1u); // plain PCM
    EXPECT_EQ(littleEndian(bytes, 22, 2), quint32(format.channels()));
    EXPECT_EQ(littleEndian(bytes, 24, 4), quint32(format.sampleRate()));
    EXPECT_EQ(littleEndian(bytes, 28, 4), quint32(format.averageBytesPerSecond()));
    EXPECT_EQ(littleEndian(bytes, 32, 2), quint32(format.blockAlign()));
    EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(littleEndian(bytes, 40, 4), dataBytes);

    QProcess python;
    python.start(u"python3"_s,
        {u"-c"_s,
            u"import sys, wave\n"
            u"w = wave.open(sys.argv[1], 'rb')\n"
            u"print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), "
            u"len(w.readframes(w.getnframes())))\n"_s,
            path});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python's wave module refused " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return -1;
    }
    // For example 32000 data bytes at 16 kHz mono with a block align of 2 give 16000 frames.
    const qint64 frames = dataBytes / quint32(format.blockAlign());
    const QString expected
        = u"%1 2 %2 %3 %4"_s.arg(format.channels()).arg(format.sampleRate()).arg(frames).arg(dataBytes);
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), expected);
    return frames;
}
