#pragma once

#include "speech/CAudioStream.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>

struct sf_private_tag;

// A WAV file being written: 16-bit PCM in the given format. The file is
// complete once the stream is closed or destroyed; a file that would pass
// 4 GB is kept as RF64.
class CWavFileStream final : public CAudioStream
{
    Q_DISABLE_COPY_MOVE(CWavFileStream)

public:
    ~CWavFileStream() override;

    // Creates (or replaces) the file at `path`; null with `error` filled when it
    // cannot be created.
    static std::shared_ptr<CWavFileStream> Create(const QString& path, CAudioFormat format, QString* error = nullptr);

    CAudioFormat Format() const override { return m_format; }
    bool Write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted) override;
    void AddEvent(const CSpeechEvent& event, ISpeechEventSink& sink) override;
    quint64 FramesWritten() const override;
    void Purge() override { }

    // Completes the file; false when finishing it failed. Later writes fail.
    bool Close();
    QString Path() const { return m_path; }

private:
    CWavFileStream(sf_private_tag* file, const QString& path, CAudioFormat format);

    mutable std::mutex m_mutex;
    sf_private_tag* m_file;
    QString m_path;
    CAudioFormat m_format;
    quint64 m_frames = 0;
    bool m_failed = false;
};
