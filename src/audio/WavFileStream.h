#pragma once

#include "audio/AudioStream.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

struct sf_private_tag;

// A WAV file being written: 16-bit PCM in the given format. The file is
// complete once the stream is closed or destroyed. It is plain PCM WAV (format
// tag 1, the 44-byte header every reader knows) while its audio fits the 4 GB
// that RIFF can describe; audio that grows past that is carried over into an
// RF64 file of the same name, which then takes the rest.
class WavFileStream final : public AudioStream
{
    Q_DISABLE_COPY_MOVE(WavFileStream)

public:
    // The most audio bytes a RIFF file can hold: its size field counts 36
    // header bytes besides the audio and is 32 bits wide.
    static constexpr quint64 kRiffDataLimit = 0xFFFFFFFFull - 36;

    ~WavFileStream() override;

    // Creates (or replaces) the file at `path`; null with `error` filled when it
    // cannot be created. `riffDataLimit` is for tests, which cannot write 4 GB.
    static std::shared_ptr<WavFileStream> create(
        const QString& path, AudioFormat format, QString* error = nullptr, quint64 riffDataLimit = kRiffDataLimit);

    AudioFormat format() const override { return m_format; }
    bool write(const qint16* frames, qsizetype frameCount, const std::function<bool()>& aborted) override;
    void addEvent(const SpeechEvent& event, SpeechEventSink& sink) override;
    quint64 framesWritten() const override;
    void purge() override { }
    // Makes close() report failure: what the file holds is not the whole text.
    void markIncomplete() override;

    // RIFF INFO title, artist and album, written behind the audio when the file
    // is completed (the header stays the plain 44 bytes).
    void setInfo(const QString& title, const QString& artist, const QString& album);

    // Keeps the word events that reach the file (for its subtitles).
    void collectWords(bool collect);
    std::vector<SpeechEvent> takeWords();

    // Completes the file; false when finishing it failed. Later writes fail.
    bool close();
    QString path() const { return m_path; }
    // Whether the audio outgrew plain WAV and the file is RF64.
    bool isRf64() const;

private:
    WavFileStream(sf_private_tag* file, const QString& path, AudioFormat format, quint64 riffDataLimit);
    bool switchToRf64();

    mutable std::mutex m_mutex;
    sf_private_tag* m_file;
    QString m_path;
    AudioFormat m_format;
    quint64 m_riffDataLimit;
    quint64 m_frames = 0;
    bool m_rf64 = false;
    bool m_failed = false;
    bool m_collectWords = false;
    std::vector<SpeechEvent> m_words;
    QString m_title;
    QString m_artist;
    QString m_album;
};
