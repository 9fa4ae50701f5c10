/*
 * Writes 16-bit PCM WAV through libsndfile behind a mutex, so writes, events and close may come
 * from different threads. Audio grows in a plain WAV until the next write would pass the RIFF data
 * limit; then the file is rewritten as RF64 once, and writing continues there. Word events can be
 * collected for subtitles, and close() adds the info strings and reports whether every write
 * succeeded.
 */
#include "audio/WavFileStream.h"

#include <QCoreApplication>
#include <QFile>

#include <sndfile.h>

#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

SNDFILE* openForWriting(const QString& path, AudioFormat format, int container)
{
    SF_INFO info {};
    info.samplerate = format.sampleRate();
    info.channels = format.channels();
    info.format = container | SF_FORMAT_PCM_16;
    return sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
}

} // namespace

// Takes ownership of the open libsndfile handle; close() releases it.
WavFileStream::WavFileStream(sf_private_tag* file, const QString& path, AudioFormat format, quint64 riffDataLimit)
    : m_file(file)
    , m_path(path)
    , m_format(format)
    , m_riffDataLimit(riffDataLimit)
{
}

WavFileStream::~WavFileStream()
{
    close();
}

std::shared_ptr<WavFileStream> WavFileStream::create(
    const QString& path, AudioFormat format, QString* error, quint64 riffDataLimit)
{
    if (!format.isValid()) {
        if (error)
            *error = QCoreApplication::translate("WavFileStream", "Unsupported audio format");
        return nullptr;
    }
    // Plain WAV: libsndfile writes format tag 1 with a 16-byte format chunk for
    // 16-bit PCM of one or two channels, and no other chunks.
    SNDFILE* file = openForWriting(path, format, SF_FORMAT_WAV);
    if (file == nullptr) {
        // sf_strerror with a null handle gives the reason the last open failed.
        if (error)
            *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return nullptr;
    }
    return std::shared_ptr<WavFileStream>(new WavFileStream(file, path, format, riffDataLimit));
}

bool WavFileStream::write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted)
{
    std::lock_guard lock(m_mutex);
    if (m_file == nullptr || m_failed || (aborted && aborted()))
        return false;
    // The check counts the bytes after this write: with a block align of 4 and a limit of 4000,
    // 1000 frames from zero stay plain, while 1001 switch to RF64 first.
    const quint64 bytesAfter = (m_frames + quint64(frameCount)) * quint64(m_format.blockAlign());
    if (!m_rf64 && bytesAfter > m_riffDataLimit && !switchToRf64()) {
        m_failed = true;
        return false;
    }
    const sf_count_t written = sf_writef_short(m_file, frames, sf_count_t(frameCount));
    m_frames += quint64(written);
    // A short write marks the stream failed, so this write and every later one report false.
    if (written != sf_count_t(frameCount))
        m_failed = true;
    return !m_failed;
}

bool WavFileStream::switchToRf64()
{
    // Copies what the plain file holds into an RF64 file beside it, which then
    // replaces it. Only chapters of many hours get here, once.
    const QString rf64Path = m_path + u".rf64"_s;
    SNDFILE* rf64 = openForWriting(rf64Path, m_format, SF_FORMAT_RF64);
    if (rf64 == nullptr)
        return false;
    // The plain file is closed first so its header is final when it is read back.
    bool ok = sf_close(m_file) == 0;
    m_file = nullptr;
    SF_INFO info {};
    SNDFILE* plain = ok ? sf_open(QFile::encodeName(m_path).constData(), SFM_READ, &info) : nullptr;
    // A frame count that differs from what was written means the copy would be incomplete.
    ok = plain != nullptr && info.frames == sf_count_t(m_frames);
    // Holds 65536 frames of all channels.
    std::vector<qint16> buffer(65536 * size_t(m_format.channels()));
    while (ok) {
        const sf_count_t read = sf_readf_short(plain, buffer.data(), 65536);
        if (read <= 0)
            break;
        ok = sf_writef_short(rf64, buffer.data(), read) == read;
    }
    if (plain != nullptr)
        sf_close(plain);
    // The open RF64 file keeps its data when it is renamed over the plain one.
    if (ok)
        ok = std::rename(QFile::encodeName(rf64Path).constData(), QFile::encodeName(m_path).constData()) == 0;
    // The caller then marks the stream failed, and with m_file null every later write returns
    // false.
    if (!ok) {
        sf_close(rf64);
        QFile::remove(rf64Path);
        return false;
    }
    m_file = rf64;
    m_rf64 = true;
    return true;
}

void WavFileStream::addEvent(const SpeechEvent& event, SpeechEventSink& sink)
{
    // Only word boundaries are kept; every event is passed to the sink.
    if (event.id == SpeechEventId::WordBoundary) {
        std::lock_guard lock(m_mutex);
        if (m_collectWords)
            m_words.push_back(event);
    }
    // Everything before the event is in the file as soon as it is written.
    sink.eventReached(event);
}

void WavFileStream::markIncomplete()
{
    std::lock_guard lock(m_mutex);
    m_failed = true;
}

quint64 WavFileStream::framesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

bool WavFileStream::isRf64() const
{
    std::lock_guard lock(m_mutex);
    return m_rf64;
}

void WavFileStream::collectWords(bool collect)
{
    std::lock_guard lock(m_mutex);
    m_collectWords = collect;
}

std::vector<SpeechEvent> WavFileStream::takeWords()
{
    std::lock_guard lock(m_mutex);
    // Leaves the list empty, so each word is handed out once.
    return std::exchange(m_words, {});
}

void WavFileStream::setInfo(const QString& title, const QString& artist, const QString& album)
{
    std::lock_guard lock(m_mutex);
    m_title = title;
    m_artist = artist;
    m_album = album;
}

bool WavFileStream::close()
{
    std::lock_guard lock(m_mutex);
    // A second close finds the handle gone and only repeats the earlier result.
    if (m_file == nullptr)
        return !m_failed;
    // Set after the audio, libsndfile puts the LIST INFO chunk at the end.
    const std::pair<int, const QString*> strings[]
        = {{SF_STR_TITLE, &m_title}, {SF_STR_ARTIST, &m_artist}, {SF_STR_ALBUM, &m_album}};
    for (const auto& [type, value] : strings) {
        if (!value->isEmpty())
            sf_set_string(m_file, type, value->toUtf8().constData());
    }
    sf_write_sync(m_file);
    const int result = sf_close(m_file);
    m_file = nullptr;
    if (result != 0)
        m_failed = true;
    return !m_failed;
}
