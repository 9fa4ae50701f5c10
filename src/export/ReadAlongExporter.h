#pragma once

#include "export/ReadAlongChapter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

struct Book;
struct Chapter;
class PronunciationRules;

// One chapter of a read-along book: its title, the text its audio was made
// from and the audio (WAV or MP3) with its word timings beside it.
struct ReadAlongBookChapter
{
    QString title;
    QString text;
    QString audioFile;
};

struct ReadAlongParams
{
    QString title;
    QString author;
    QString identifier; // "urn:uuid:…", the same for the book on every export
    std::vector<ReadAlongBookChapter> chapters; // in the book's order
    QString coverImage; // optional JPEG or PNG
    QString outFile; // the .epub to make
    ReadAlongSync sync = ReadAlongSync::Sentence;
    QString ffmpeg = QStringLiteral("ffmpeg");
    QString ffprobe = QStringLiteral("ffprobe");
    int jobs = 0; // chapters encoded at once; 0: one per processor core
    int bitrate = 64; // kb/s of the AAC audio of WAV chapters, as for the audiobook
    QDateTime modified; // the package's modification time; invalid: now
    std::stop_token stop;
};

struct ReadAlongResult
{
    enum class Outcome { Exported, ToolMissing, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    QString message; // why it failed, for the user
    qint64 durationMs = 0;
    int encoded = 0; // WAV chapters encoded anew
};

// Makes an EPUB 3 read-along book: a page per chapter with its text, the
// chapter's audio (MP3 as it is; WAV in its AAC encoding, the audiobook's
// cached one), and a media overlay per chapter that lights each sentence or
// word while it is heard, timed by the word events recorded when the audio was
// made. The package is written into a temporary file beside the target and
// renamed into place only when complete: a failure or a cancel leaves no file
// and an older one as it was. Blocks; safe on any thread.
class ReadAlongExporter final
{
    Q_DECLARE_TR_FUNCTIONS(ReadAlongExporter)

public:
    using Progress = std::function<void(int percent)>;
    static ReadAlongResult exportBook(const ReadAlongParams& params, const Progress& progress = {});

    // Whether the chapter's audio must be made first: it is missing, out of
    // date, or has no word times of its own.
    static bool needsAudio(const Chapter& chapter, const PronunciationRules& rules);
    // The book's chapters as the export takes them, their texts read from
    // their files; false, with `error`, when a text cannot be read.
    static bool chaptersOf(const Book& book, std::vector<ReadAlongBookChapter>& chapters, QString* error);
    // What the desktop program and export-epub both export of `book`: its
    // title, author, identifier and chapters (as chaptersOf reads them), the
    // tools and the bitrate of the settings; nothing, with `error`, when a
    // chapter's text cannot be read. The caller adds the cover, the file, the
    // sync and the jobs.
    static std::optional<ReadAlongParams> paramsFor(const Book& book, QString* error);

    // The book's identifier, made from its title and author: the same on every
    // export, so reading apps keep their place and highlights.
    static QString identifierFor(const QString& title, const QString& author);
    // A language tag for the book from a voice's language code ("en-us",
    // "pt_BR"); "und" when there is none.
    static QString languageTag(const QString& voiceLanguage);
    // The class a reading app gives the element being heard, and its style.
    static QString activeClass() { return QStringLiteral("-epub-media-overlay-active"); }
};
