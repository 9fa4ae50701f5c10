#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>
#include <vector>

struct Book;

// One chapter of the audiobook: its title (the chapter mark's) and its audio
// file, WAV or MP3 in any sample rate.
struct AudiobookChapter
{
    QString title;
    QString audioFile;
};

struct AudiobookParams
{
    QString title; // the book's: title and album
    QString author; // artist and album artist
    std::vector<AudiobookChapter> chapters; // in the book's order
    QString coverImage; // optional picture (JPEG or PNG)
    QString outFile; // the .m4b to make
    QString ffmpeg = QStringLiteral("ffmpeg");
    QString ffprobe = QStringLiteral("ffprobe");
    int jobs = 0; // chapters encoded at once; 0: one per processor core
    int bitrate = 64; // kb/s of the AAC audio when mono; a stereo book gets half as much again
    std::stop_token stop;
};

struct AudiobookResult
{
    enum class Outcome {
        Exported,
        ToolMissing, // ffmpeg or ffprobe could not be started
        Failed,
        Cancelled,
    };
    Outcome outcome = Outcome::Failed;
    QString message; // why it failed, for the user
    std::vector<double> chapterStarts; // seconds, one per chapter
    double duration = 0.0; // seconds
    int encoded = 0; // chapters encoded anew; the others came from their cached encoding
};

// Makes one M4B (AAC in MP4) of the chapters' audio files with one chapter
// mark per chapter and the book's tags, by running ffmpeg and ffprobe with
// argument vectors, never a shell. Each chapter is encoded on its own, several
// at once, into its cached encoding beside its audio (AacChapterCache): an
// export after one chapter changed encodes that chapter only. The chapters are
// encoded alike (mono when every chapter's channels are identical; their own
// sample rate, or the highest when they differ) and joined without encoding
// again. Each chapter's mark is where its audio starts in the joined stream,
// counted from the AAC frames of the chapters before it (each encoding's
// priming and padding included). The M4B is written under a temporary name
// beside the target and renamed into place only when complete: a failure or a
// cancel leaves no partial file. Blocks; safe on any thread; progress may be
// reported from several threads, never going back.
class AudiobookExporter final
{
public:
    using Progress = std::function<void(int percent)>;

    static AudiobookResult exportBook(const AudiobookParams& params, const Progress& progress = {});
    // What the desktop program and export-audiobook both export of `book`:
    // its title, author and chapters, the tools and the bitrate of the
    // settings. The caller adds the cover, the file and the jobs.
    static AudiobookParams paramsFor(const Book& book);

    // A chapter's audio in its AAC encoding, as exportBook makes it.
    struct EncodedChapter
    {
        QString file;
        qint64 samples = 0; // the audio proper, without the encoder's priming and padding
        int sampleRate = 0;
    };
    // The first part of exportBook alone: encodes the chapters of `params`
    // (all alike) into their cached encodings, or into `workFolder` where
    // their folder cannot be written, encoding only those whose cached
    // encoding is missing or out of date. Progress goes up to kEncodedPercent.
    static constexpr int kEncodedPercent = 92;
    static AudiobookResult encodeChapters(const AudiobookParams& params, const QString& workFolder,
        std::vector<EncodedChapter>& encoded, const Progress& progress = {});

    // The programs named by the settings FFMPEG and FFPROBE in section "TOOLS"
    // (defaults "ffmpeg" and "ffprobe").
    static QString ffmpegProgram();
    static QString ffprobeProgram();

    // The AAC bitrate for mono speech in kb/s: the setting BITRATE in section
    // "AUDIOBOOK", within kMinBitrate..kMaxBitrate; kDefaultBitrate without one.
    static constexpr int kDefaultBitrate = 64;
    static constexpr int kMinBitrate = 24;
    static constexpr int kMaxBitrate = 256;
    static int bitrateSetting();

    // Says that `program` (ffmpeg or ffprobe) cannot be started.
    static QString toolMissingMessage(const QString& program);

    // What ffprobe reports of an audio file's first audio stream; a negative
    // duration when the file cannot be read, with `error` filled.
    struct Probe
    {
        double duration = -1.0; // seconds
        int sampleRate = 0;
        int channels = 0;
    };
    static Probe probe(const QString& ffprobe, const QString& file, QString* error = nullptr);

    // The ffmetadata text: the book's tags and one chapter per entry of
    // `durations`, in milliseconds from the start.
    static QString metadataText(const AudiobookParams& params, const std::vector<double>& durations);
    // Escapes a value for ffmetadata ('=', ';', '#', '\' and line breaks).
    static QString escapeMetadata(const QString& value);
};
