/*
 * Writes speech audio to a WAV file through libsndfile. Create opens the file and hands the handle
 * to the private constructor. Write, FramesWritten and Close share one mutex. After a short write
 * or a failed close, the stream stays failed and every later Write returns false.
 */
#include "speech/CWavFileStream.h"

#include <QFile>

#include <sndfile.h>

using namespace Qt::StringLiterals;

CWavFileStream::CWavFileStream(sf_private_tag* file, const QString& path, CAudioFormat format)
    : m_file(file)
    , m_path(path)
    , m_format(format)
{
}

CWavFileStream::~CWavFileStream()
{
    Close();
}

std::shared_ptr<CWavFileStream> CWavFileStream::Create(const QString& path, CAudioFormat format, QString* error)
{
    // An invalid format is refused before sf_open, so no file is created or replaced.
    if (!format.IsValid()) {
        if (error)
            *error = u"Unsupported audio format"_s;
        return nullptr;
    }
    SF_INFO info {};
    info.samplerate = format.SampleRate();
    info.channels = format.Channels();
    // RF64 that turns itself back into plain WAV on close when it stays below 4 GB.
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    const QByteArray encoded = QFile::encodeName(path);
    SNDFILE* file = sf_open(encoded.constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        if (error)
            *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return nullptr;
    }
    sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    return std::shared_ptr<CWavFileStream>(new CWavFileStream(file, path, format));
}

bool CWavFileStream::Write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted)
{
    std::lock_guard lock(m_mutex);
    // An abort returns false without marking the stream failed, so a later write can still
    // succeed.
    if (m_file == nullptr || m_failed || (aborted && aborted()))
        return false;
    const sf_count_t written = sf_writef_short(m_file, frames, sf_count_t(frameCount));
    // Frames that did get written are counted even when the write came up short.
    m_frames += quint64(written);
    if (written != sf_count_t(frameCount))
        m_failed = true;
    return !m_failed;
}

void CWavFileStream::AddEvent(const CSpeechEvent& event, ISpeechEventSink& sink)
{
    // Everything before the event is in the file as soon as it is written.
    sink.EventReached(event);
}

quint64 CWavFileStream::FramesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

bool CWavFileStream::Close()
{
    std::lock_guard lock(m_mutex);
    // When the file is already closed, this returns the earlier outcome; the destructor reaches
    // this case after an explicit Close.
    if (m_file == nullptr)
        return !m_failed;
    sf_write_sync(m_file);
    const int result = sf_close(m_file);
    m_file = nullptr;
    if (result != 0)
        m_failed = true;
    return !m_failed;
}
