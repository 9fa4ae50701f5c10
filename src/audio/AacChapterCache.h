#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <stop_token>

// How the chapters of one audiobook are encoded: all alike, so that their AAC
// streams can be joined as they are.
struct AacEncoding
{
    int sampleRate = 0;
    int channels = 1;
    int bitrate = 64000; // bits per second
    QString ffmpegVersion; // the encoder's own version line

    // What a cached encoding must match; changes with every setting above.
    QString key() const;
};

// What was learnt about a chapter's audio file, kept with its encoding so that
// an unchanged chapter is never read again.
struct AacSource
{
    // The audio file as it is on disk: FileStamp::identity(). Every render writes
    // a new file and renames it over the old one, so any new audio changes it,
    // also audio replaced by hand without a render record.
    QString identity;
    int sampleRate = 0;
    int channels = 0;
    bool identicalChannels = false; // one channel, or all channels alike
    qint64 frames = 0; // samples per channel (may be an estimate for MP3)
};

// The AAC encoding of a chapter's audio, cached as "<audio file>.m4a" beside it
// (deleted with the audio). The file carries its own key in its metadata: the
// audio's identity, what was learnt about it and the encoding's key. So the key
// can never disagree with the content (both are renamed into place together),
// and the ffprobe call that gives the exact length also reads the key.
class AacChapterCache final
{
    Q_DECLARE_TR_FUNCTIONS(AacChapterCache)

public:
    struct Entry
    {
        bool readable = false;
        AacSource source; // as recorded at encoding time
        QString encodingKey;
        int sampleRate = 0;
        int channels = 0;
        qint64 packets = 0; // AAC frames of 1024 samples, priming and padding included
        qint64 samples = 0; // the audio proper, as the file's edit list gives it

        bool matches(const QString& identity, const QString& key) const
        {
            return readable && !identity.isEmpty() && source.identity == identity && encodingKey == key;
        }
        // Samples the stream occupies when joined: every frame, priming and padding included.
        qint64 span() const { return packets * 1024; }
    };
    // Reads a cached file's key and lengths with one ffprobe run; not readable
    // when it does not exist, is not ours or is damaged.
    static Entry read(const QString& ffprobe, const QString& cacheFile);

    enum class Outcome { Encoded, NotStarted, Failed, Cancelled };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message; // why it failed, for the user
    };
    using Progress = std::function<void(double encodedSeconds)>;
    // Encodes `audioFile` into `target` through a temporary file renamed into
    // place only when ffmpeg succeeded. The first channel is taken alone when
    // the source's channels are identical and the encoding is mono; the audio
    // is resampled only when its rate differs from the encoding's.
    static Result encode(const QString& ffmpeg, const QString& audioFile, const AacSource& source,
        const AacEncoding& encoding, const QString& target, const std::stop_token& stop, const Progress& progress = {});

    // The value of the file's key tag, and back.
    static QString tagValue(const AacSource& source, const QString& encodingKey);
    static bool parseTag(const QString& value, AacSource& source, QString& encodingKey);
};
