/*
 * Runs the command-line binary as a child process for each case and checks its exit status, its
 * standard output and error text, and the files it leaves in a temporary folder. Audio is read
 * back with the WAV helpers and with ffprobe's JSON output, for tags, durations and chapter marks.
 * Several cases build a library through the CLI's own new-book, new-chapter and list commands,
 * then find each chapter's files by tab-separated columns of its list line. Some cases also write
 * the global pronunciation file or a neural voice folder, which the CLI reads from the program's
 * data folder.
 */
#include "SpeechTestSupport.h"

#include "base/SingleInstance.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/PronunciationFiles.h"
#include "render/RenderFingerprint.h"
#include "support/RecordingPrompt.h"
#include "synthesis/NeuralVoice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    // Stays -1 when the process did not exit normally, so a crash never matches an expected exit
    // code.
    int status = -1;
    QString out;
    QString err;
};

Outcome runCli(const QStringList& arguments)
{
    // Standard output and error are kept apart and read only after the wait, from what the process
    // buffered.
    QProcess process;
    process.start(QStringLiteral(QUILL_CLI_BINARY), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// ffprobe's view of a file: format (with tags), streams and chapters.
QJsonObject probeAudio(const QString& path)
{
    QProcess process;
    process.start(u"ffprobe"_s,
        {u"-v"_s, u"error"_s, u"-show_format"_s, u"-show_streams"_s, u"-show_chapters"_s, u"-of"_s, u"json"_s, path});
    process.waitForFinished(60000);
    // If ffprobe fails or prints nothing, the parse yields an empty object, so checks on it fail
    // on missing keys instead of crashing.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonObject formatTags(const QString& path)
{
    // A missing key at any level gives an empty object, so an absent tag reads as an empty string.
    return probeAudio(path)[u"format"_s].toObject()[u"tags"_s].toObject();
}

class CliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile text(path(u"text.txt"_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The text mixes a two-byte é with an emoji outside the Basic Multilingual Plane, which
        // the word cases use to check offsets against the decoded text.
        text.write("Caf\xC3\xA9 at noon. The river \xF0\x9F\x98\x80 ran on.\n");
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(CliTest, NoCommandOrAnUnknownOneShowsTheUsageAndFails)
{
    // An empty argument list and an unknown command both exit with 2 and print the usage on
    // standard error, while --help prints it on standard output and exits with 0.
    for (const QStringList& arguments : {QStringList {}, QStringList {u"frobnicate"_s}}) {
        const Outcome result = runCli(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(u"import-web URL --book BOOK [--all]"_s)) << result.err.toStdString();
    }
    EXPECT_TRUE(runCli({u"frobnicate"_s}).err.startsWith(u"Unknown command \"frobnicate\""_s));
    const Outcome help = runCli({u"--help"_s});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(u"import-web URL --book BOOK [--all]"_s));
}

TEST_F(CliTest, VoicesListsNameLanguageAndEngine)
{
    const Outcome result = runCli({u"voices"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 10);
    // Every line has exactly three tab-separated fields: the name, the language code and the
    // engine.
    for (const QString& line : lines)
        EXPECT_EQ(line.count(u'\t'), 2) << line.toStdString();
    EXPECT_TRUE(lines.contains(u"English (America)\ten-us\tespeak-ng"_s));
}

TEST_F(CliTest, SpeakFileWritesTheQualityAndTheWords)
{
    const Outcome result = runCli({u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"out.wav"_s), u"--quality"_s,
        u"44kHz 16 Bit Mono"_s, u"--voice"_s, u"English (America)"_s, u"--words"_s, path(u"words.tsv"_s)});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const WavInfo info = readWav(path(u"out.wav"_s));
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 1);
    EXPECT_GT(info.peak, 3000);
    // The file must also be a plain PCM WAV in that format whose frame count matches what readWav
    // found.
    EXPECT_EQ(expectPlainPcmWav(path(u"out.wav"_s), AudioFormat(44100, 1)), info.frames);

    QFile words(path(u"words.tsv"_s));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    // Columns are start in milliseconds, offset, length and the word; the first word starts at 0
    // ms at offset 0 and spans the 4 characters of "Café".
    EXPECT_EQ(lines.first(), u"0\t0\t4\tCafé"_s);
    qint64 lastMs = -1;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 4);
        // Start times never go backwards, and after the loop the last word must start before the
        // audio ends.
        EXPECT_GE(fields[0].toLongLong(), lastMs);
        lastMs = fields[0].toLongLong();
    }
    EXPECT_EQ(lines.last().section(u'\t', 3), u"on"_s);
    EXPECT_LT(lastMs, qint64(info.seconds() * 1000));
}

TEST_F(CliTest, BadInputIsRefusedWithoutLeavingAFile)
{
    // Rules that each double what the one before left: a → aa, aa → aaaa …
    QFile growing(path(u"growing.tsv"_s));
    ASSERT_TRUE(growing.open(QIODevice::WriteOnly));
    growing.write("a\taa\tregex\n");
    for (int i = 0; i < 40; ++i)
        growing.write("aa\taaaa\tregex\n");
    growing.close();
    struct Case
    {
        QStringList extra;
        QString message;
    };
    // Each bad option must exit with 1, print the given text on standard error and leave no output
    // file behind.
    const std::vector<Case> cases {
        {{u"--quality"_s, u"96kHz"_s}, u"48kHz 16 Bit Stereo"_s}, // lists the valid ones
        {{u"--voice"_s, u"Nobody"_s}, u"Unknown voice"_s},
        {{u"--speed"_s, u"11"_s}, u"--speed must be"_s},
        {{u"--volume"_s, u"-1"_s}, u"--volume must be"_s},
        {{u"--subtitles"_s, u"srt,doc"_s}, u"Unknown subtitle format \"doc\""_s},
        {{u"--track"_s, u"6/5"_s}, u"--track must be"_s},
        {{u"--lexicon"_s, u"/dev/zero"_s}, u"/dev/zero is not a regular file"_s},
        {{u"--lexicon"_s, path(u"growing.tsv"_s)}, u"on line 11 of "_s + path(u"growing.tsv"_s)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        const Outcome result
            = runCli(QStringList {u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"bad.wav"_s)} + test.extra);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(test.message)) << result.err.toStdString();
        // Checked after each case, so a partial WAV left by any refused option fails the case that
        // left it.
        EXPECT_FALSE(QFileInfo::exists(path(u"bad.wav"_s)));
    }
    // A text that never ends or is not there is refused at once, with the reason.
    for (const auto& [text, reason] : {std::pair {path(u"none.txt"_s), u"does not exist"_s},
             std::pair {u"/dev/zero"_s, u"/dev/zero is not a regular file"_s}}) {
        const Outcome result = runCli({u"speak-file"_s, text, u"--out"_s, path(u"bad.wav"_s)});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(u"Cannot read the text file"_s)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(reason)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(u"bad.wav"_s)));
    }
}

TEST_F(CliTest, PronunciationRulesChangeTheSpeechButWordsNameTheOriginalText)
{
    // Makes the parent folder first, since the program's data folder may not exist yet; returns
    // true only if every byte was written.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto speak = [&](const QString& name, const QStringList& extra) {
        const Outcome result = runCli(QStringList {u"speak-file"_s, path(u"text.txt"_s), u"--out"_s,
                                          path(name + u".wav"_s), u"--words"_s, path(name + u".tsv"_s)}
            + extra);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        QFile words(path(name + u".tsv"_s));
        EXPECT_TRUE(words.open(QIODevice::ReadOnly));
        QStringList spoken;
        // The same text SetUp wrote, decoded, so each word's offset and length can be checked
        // against it.
        const QString text = u"Caf\u00E9 at noon. The river \U0001F600 ran on.\n"_s;
        for (const QString& line : QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            // Offsets index the original text, not the rewritten one, so a rule that replaces
            // words still points at the source words.
            EXPECT_EQ(text.mid(fields[1].toInt(), fields[2].toInt()), fields[3]); // offsets into the original
            spoken << fields[3];
        }
        return std::make_pair(spoken, readWav(path(name + u".wav"_s)).seconds());
    };
    const auto [plainWords, plain] = speak(u"plain"_s, {});
    // The global list, from the program's data folder.
    ASSERT_TRUE(write(PronunciationFiles::globalFile(), "river\tbig wide river\tword\n"));
    const auto [globalWords, global] = speak(u"global"_s, {});
    // The global rule turns one word into three, yet the words file lists the same words as the
    // plain run; only the speech grows, by more than 0.3 s.
    EXPECT_EQ(globalWords, plainWords); // "big wide river" highlights "river" once
    EXPECT_GT(global, plain + 0.3);
    // A lexicon is used instead of the global list.
    ASSERT_TRUE(write(path(u"lexicon.tsv"_s), "# mine\nat noon\tat twelve o'clock midday\tword\n"));
    const auto [lexiconWords, lexicon] = speak(u"lexicon"_s, {u"--lexicon"_s, path(u"lexicon.tsv"_s)});
    // The two-word source "at noon" comes back as one entry spanning both words, and "river" is
    // listed unchanged.
    EXPECT_TRUE(lexiconWords.contains(u"at noon"_s)) << lexiconWords.join(u'|').toStdString();
    EXPECT_TRUE(lexiconWords.contains(u"river"_s));
    EXPECT_GT(lexicon, plain + 0.3);
    EXPECT_LT(lexicon, global + 0.5);

    // A bad rule stops the command before anything is written, naming the line.
    ASSERT_TRUE(write(path(u"bad.tsv"_s), "ok\tfine\n\n([a-z\tx\tregex\n"));
    for (const QString& lexiconFile : {path(u"bad.tsv"_s), path(u"none.tsv"_s)}) {
        const Outcome result = runCli(
            {u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"bad.wav"_s), u"--lexicon"_s, lexiconFile});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(lexiconFile == path(u"bad.tsv"_s) ? u"line 3"_s : u"do not exist"_s))
            << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(u"bad.wav"_s)));
    }
}

TEST_F(CliTest, RenderCreatesEachChaptersAudioAndReportsTheMissing)
{
    ASSERT_EQ(runCli({u"new-book"_s}).status, 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(runCli({u"new-chapter"_s, u"0"_s}).status, 0);
    // Chapter lines start with "C" and a tab; the columns used are 4 for the title, 11 for the
    // text file, 13 for the audio file and 16 for the WAV size statistic.
    const QStringList chapters = runCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    ASSERT_EQ(chapters.size(), 3);
    // Chapters 0 and 2 get a text file; chapter 1 has none.
    for (const int index : {0, 2}) {
        QFile text(chapters[index].section(u'\t', 11, 11));
        // The text file's folder may not exist yet, so it is created before writing.
        ASSERT_TRUE(QFileInfo(text.fileName()).absoluteDir().mkpath(u"."_s));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("A short chapter.");
    }
    const Outcome result = runCli({u"render"_s, u"0"_s, u"--jobs"_s, u"2"_s});
    // A single chapter without text makes the whole render exit with 1, yet the other two still
    // get 48 kHz audio and a size statistic.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(u"chapter 1 \"Book_1_Chapter_1\" skipped: its text file"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"Failed: 1 \"Book_1_Chapter_1\""_s));
    const QStringList after = runCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    for (const int index : {0, 2}) {
        const QString audio = after[index].section(u'\t', 13, 13);
        EXPECT_EQ(readWav(audio).sampleRate, 48000) << audio.toStdString();
        EXPECT_FALSE(after[index].section(u'\t', 16, 16).isEmpty()); // the WAV size statistic
    }
    EXPECT_TRUE(after[1].section(u'\t', 16, 16).isEmpty());
}

TEST_F(CliTest, SpeakFileTagsMp3AsId3v2AndWavAsRiffInfo)
{
    const QStringList tags {u"--title"_s, u"Chapter Two: Rain"_s, u"--album"_s, u"Weather Book"_s, u"--artist"_s,
        u"Ann Writer"_s, u"--track"_s, u"2/5"_s};
    for (const QString& name : {u"tagged.mp3"_s, u"tagged.wav"_s}) {
        SCOPED_TRACE(name.toStdString());
        const Outcome result = runCli(QStringList {u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(name),
                                          u"--quality"_s, u"24kHz 16 Bit Mono"_s}
            + tags);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QJsonObject read = formatTags(path(name));
        EXPECT_EQ(read[u"title"_s].toString(), u"Chapter Two: Rain"_s);
        EXPECT_EQ(read[u"album"_s].toString(), u"Weather Book"_s);
        EXPECT_EQ(read[u"artist"_s].toString(), u"Ann Writer"_s);
        // Only the MP3 is checked for track and genre; for the WAV the test checks that the header
        // still reads as plain 24 kHz audio.
        if (name.endsWith(u".mp3"_s)) {
            EXPECT_EQ(read[u"track"_s].toString(), u"2/5"_s);
            EXPECT_EQ(read[u"genre"_s].toString(), u"Audiobook"_s);
        } else {
            // The INFO chunk follows the audio: the header stays the plain one.
            EXPECT_EQ(readWav(path(name)).sampleRate, 24000);
        }
    }
    const Outcome bad
        = runCli({u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"bad.mp3"_s), u"--track"_s, u"6/5"_s});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains(u"--track must be"_s)) << bad.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(u"bad.mp3"_s)));
}

// A library of one book with `count` chapters, each with a short text; gives
// the chapters' "list" lines.
QStringList makeBook(int count)
{
    // Uses EXPECT rather than ASSERT, since ASSERT only works in functions returning void; the
    // caller checks the chapter count itself.
    EXPECT_EQ(runCli({u"new-book"_s}).status, 0);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(runCli({u"new-chapter"_s, u"0"_s}).status, 0);
    const QStringList chapters = runCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    EXPECT_EQ(chapters.size(), count);
    for (int i = 0; i < chapters.size(); ++i) {
        QFile text(chapters[i].section(u'\t', 11, 11));
        EXPECT_TRUE(QFileInfo(text.fileName()).absoluteDir().mkpath(u"."_s));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        // Each text contains its chapter number, so no two chapters get the same input.
        text.write(QByteArray("Chapter number ") + QByteArray::number(i) + ". It is short.");
    }
    return chapters;
}

// The most the AAC encoder adds between two chapters: its lead-in and the
// rest of the last frame, two frames of 1024 samples (the default quality's
// 48 kHz).
constexpr double kTwoAacFrames = 2 * 1024.0 / 48000;

qint64 modified(const QString& path)
{
    // Milliseconds since the epoch; an unchanged value across runs shows a file was not rewritten.
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

TEST_F(CliTest, ExportAudiobookRendersMissingAudioFirstAndChangedOnlyRedoesOnlyTheChangedChapter)
{
    const QStringList chapters = makeBook(3);
    ASSERT_EQ(chapters.size(), 3);
    const QString book = path(u"book.m4b"_s);
    // The book has no chapter audio yet, so the export renders all three first, here with two
    // jobs.
    const Outcome exported = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, book, u"--jobs"_s, u"2"_s});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // Progress goes to standard error and the summary with the chapter count to standard output.
    EXPECT_TRUE(exported.err.contains(u"Rendering 3 chapter(s)"_s)) << exported.err.toStdString();
    EXPECT_TRUE(exported.err.contains(u"export: 100%"_s)) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains(u"(3 chapters, "_s)) << exported.out.toStdString();

    const QJsonObject probe = probeAudio(book);
    const QJsonArray marks = probe[u"chapters"_s].toArray();
    ASSERT_EQ(marks.size(), 3);
    double start = 0.0;
    std::vector<QString> audio;
    for (int i = 0; i < 3; ++i) {
        audio.push_back(chapters[i].section(u'\t', 13, 13));
        const QJsonObject mark = marks[i].toObject();
        EXPECT_EQ(mark[u"tags"_s].toObject()[u"title"_s].toString(), chapters[i].section(u'\t', 4, 4));
        // Where the chapter's audio starts: after the chapters before it and the
        // AAC encoder's lead-in and last frame's rest (at most two frames) each.
        const double markAt = mark[u"start_time"_s].toString().toDouble();
        // Example: if chapters 0 and 1 last 1.5 s and 2.0 s, chapter 2's mark must lie from 3.499
        // s to 3.5 + 2 × 0.0427, about 3.585 s.
        EXPECT_GE(markAt, start - 0.001) << i;
        EXPECT_LE(markAt, start + i * kTwoAacFrames) << i;
        start += probeAudio(audio.back())[u"format"_s][u"duration"_s].toString().toDouble();
        // The rendered chapter carries its tags.
        const QJsonObject tags = formatTags(audio.back());
        EXPECT_EQ(tags[u"title"_s].toString(), chapters[i].section(u'\t', 4, 4));
        EXPECT_EQ(tags[u"album"_s].toString(), formatTags(book)[u"album"_s].toString());
    }
    const double duration = probe[u"format"_s][u"duration"_s].toString().toDouble();
    EXPECT_GE(duration, start - 0.01);
    // The whole book may run past the chapters' summed durations by at most two allowances, 2 ×
    // 0.0427, about 0.085 s.
    EXPECT_LE(duration, start + 2 * kTwoAacFrames);
    // Each chapter was encoded once and is kept beside its audio.
    EXPECT_TRUE(exported.err.contains(u"AAC: 3 chapter(s) encoded, 0 unchanged"_s)) << exported.err.toStdString();
    for (const QString& file : audio)
        EXPECT_TRUE(QFileInfo::exists(file + u".m4a"_s)) << file.toStdString();

    // Nothing changed: nothing is rendered.
    const qint64 before0 = modified(audio[0]);
    const qint64 before1 = modified(audio[1]);
    const Outcome unchanged = runCli({u"render"_s, u"0"_s, u"--changed-only"_s});
    ASSERT_EQ(unchanged.status, 0) << unchanged.err.toStdString();
    // With nothing changed, each of the three chapters is reported up to date and the audio's
    // modification time stays the same.
    EXPECT_EQ(unchanged.err.count(u"is up to date, skipped"_s), 3) << unchanged.err.toStdString();
    EXPECT_TRUE(unchanged.out.contains(u"All chapters' audio is up to date."_s)) << unchanged.out.toStdString();
    EXPECT_EQ(modified(audio[0]), before0);

    // One text changed: that chapter alone.
    QFile text(chapters[1].section(u'\t', 11, 11));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("A different text for this chapter.");
    text.close();
    const Outcome changed = runCli({u"render"_s, u"0"_s, u"--changed-only"_s});
    ASSERT_EQ(changed.status, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.err.count(u"is up to date, skipped"_s), 2) << changed.err.toStdString();
    EXPECT_FALSE(changed.out.contains(u"up to date"_s));
    // Only chapter 1 is redone: the other two are still skipped with their files untouched, while
    // its own audio gets a new modification time.
    EXPECT_TRUE(changed.err.contains(u"chapter 1 \""_s + chapters[1].section(u'\t', 4, 4) + u"\" done"_s))
        << changed.err.toStdString();
    EXPECT_EQ(modified(audio[0]), before0);
    EXPECT_NE(modified(audio[1]), before1);

    // New pronunciation rules make every chapter out of date; a bad rule file stops the render.
    QDir().mkpath(QFileInfo(PronunciationFiles::globalFile()).absolutePath());
    QFile rules(PronunciationFiles::globalFile());
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write("chapter\tsection\tword\n");
    rules.close();
    const Outcome ruled = runCli({u"render"_s, u"0"_s, u"--changed-only"_s});
    ASSERT_EQ(ruled.status, 0) << ruled.err.toStdString();
    EXPECT_EQ(ruled.err.count(u"is up to date, skipped"_s), 0) << ruled.err.toStdString();
    EXPECT_NE(modified(audio[0]), before0);
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly | QIODevice::Append));
    rules.write("(\tx\tregex\n");
    rules.close();
    const Outcome badRules = runCli({u"render"_s, u"0"_s, u"--changed-only"_s});
    EXPECT_EQ(badRules.status, 1);
    EXPECT_TRUE(badRules.err.contains(u"line 2"_s)) << badRules.err.toStdString();
    ASSERT_TRUE(QFile::remove(PronunciationFiles::globalFile()));

    // The next export renders everything again (the rules changed back); a missing
    // cover is refused before anything runs.
    const Outcome again = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, book});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(u"Rendering 3 chapter(s)"_s)) << again.err.toStdString();
    // With audio and encodings current, a single-job export renders nothing and reuses all three
    // encodings, while a new bitrate re-encodes all three.
    const Outcome once = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, book, u"--jobs"_s, u"1"_s});
    ASSERT_EQ(once.status, 0) << once.err.toStdString();
    EXPECT_FALSE(once.err.contains(u"Rendering"_s)) << once.err.toStdString();
    EXPECT_TRUE(once.err.contains(u"AAC: 0 chapter(s) encoded, 3 unchanged"_s)) << once.err.toStdString();
    const Outcome richer = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, book, u"--bitrate"_s, u"96"_s});
    ASSERT_EQ(richer.status, 0) << richer.err.toStdString();
    EXPECT_TRUE(richer.err.contains(u"AAC: 3 chapter(s) encoded, 0 unchanged"_s)) << richer.err.toStdString();
    // Numbers outside 24 to 256, and words, are refused with 1 and the same message.
    for (const QString& bad : {u"12"_s, u"999"_s, u"fast"_s}) {
        const Outcome refused = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, book, u"--bitrate"_s, bad});
        EXPECT_EQ(refused.status, 1) << bad.toStdString();
        EXPECT_TRUE(refused.err.contains(u"--bitrate must be a whole number from 24 to 256."_s))
            << refused.err.toStdString();
    }
    const Outcome noCover
        = runCli({u"export-audiobook"_s, u"0"_s, u"--out"_s, path(u"other.m4b"_s), u"--cover"_s, path(u"none.jpg"_s)});
    // The missing cover is refused with 1, and no audiobook file is created.
    EXPECT_EQ(noCover.status, 1);
    EXPECT_TRUE(noCover.err.contains(u"does not exist"_s));
    EXPECT_FALSE(QFileInfo::exists(path(u"other.m4b"_s)));
}

TEST_F(CliTest, RemoveVoiceSaysHowManyChaptersUseItAndTheirAudioGoesOutOfDate)
{
    const QString id = u"en_US-fake-low"_s;
    // The fake voice is only a folder holding a model subfolder under the voices folder.
    ASSERT_TRUE(QDir().mkpath(NeuralVoice::voicesFolder() + u'/' + id + u"/model"_s));
    // Chosen on a page by name (in another case); recorded as made with it; neither.
    struct Use
    {
        QString voiceName;
        QString recordedVoiceId;
    };
    const Use uses[]
        = {{u"EN_US FAKE (NEURAL)"_s, u"en-us"_s}, {u"English (America)"_s, id}, {u"English (America)"_s, u"en-us"_s}};
    const QString data = path(u"quill.dat"_s);
    const QString conf = path(u"quill.cnf"_s);
    QStringList audio;
    {
        RecordingPrompt prompt;
        // The block ends the Document's life before the CLI runs on the same data and
        // configuration files.
        Document document(prompt, nullptr, DocumentPaths {data, conf});
        reportDocumentProblemsTo(document, prompt);
        Book book;
        book.bk_title = u"Book"_s;
        for (const Use& use : uses) {
            audio.append(path(u"chapter%1.wav"_s.arg(audio.size())));
            QFile file(audio.last());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
            file.close();
            RenderSettings settings;
            settings.voiceId = use.recordedVoiceId;
            // The fingerprint lives in a sidecar file beside the audio; recorded() checks for it,
            // and remove-voice deletes it for chapters that used the voice.
            ASSERT_TRUE(RenderFingerprint::record(audio.last(), settings));
            Chapter chapter;
            chapter.ch_title = u"Chapter %1"_s.arg(audio.size());
            chapter.ch_voice_name = use.voiceName;
            chapter.ch_output_file = audio.last();
            book.chapters.push_back(chapter);
        }
        document.library().books = {book};
        ASSERT_TRUE(document.writeDataFile());
    }
    const QStringList options {u"--library"_s, data, u"--conf"_s, conf};
    auto recorded = [&](int chapter) {
        return QFileInfo::exists(RenderFingerprint::sidecarPath(audio[chapter]));
    };

    // While the library is in use nothing is removed.
    {
        // Holding the single-instance lock makes this test look like the running desktop program,
        // so remove-voice refuses with 1 and deletes neither the voice nor any fingerprint.
        SingleInstance desktop {QLatin1String(kSingleInstanceLockName)};
        ASSERT_TRUE(desktop.isOnlyInstance());
        const Outcome refused = runCli(QStringList {u"remove-voice"_s, id} + options);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains(u"Quillomat is running"_s)) << refused.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(NeuralVoice::voicesFolder() + u'/' + id));
        EXPECT_TRUE(recorded(0) && recorded(1));
    }

    const Outcome removed = runCli(QStringList {u"remove-voice"_s, id} + options);
    ASSERT_EQ(removed.status, 0) << removed.err.toStdString();
    // The count is 2: the chapter that names the voice and the one whose fingerprint records its
    // id, but not the third.
    EXPECT_EQ(removed.out,
        u"The voice \"en_US fake (neural)\" is removed.\n"
        "2 chapter(s) use this voice; their audio will count as out of date.\n"_s);
    EXPECT_FALSE(QFileInfo::exists(NeuralVoice::voicesFolder() + u'/' + id));
    EXPECT_FALSE(recorded(0));
    EXPECT_FALSE(recorded(1));
    EXPECT_TRUE(recorded(2));
    for (const QString& file : audio)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString(); // the audio itself stays
    // The chapter's chosen voice name stays in the library after removal.
    EXPECT_TRUE(runCli(QStringList {u"list"_s} + options).out.contains(u"EN_US FAKE (NEURAL)"_s));

    // Gone now, or never named: refused with the reason, nothing else touched.
    const Outcome again = runCli(QStringList {u"remove-voice"_s, id} + options);
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(u"No neural voice \"en_US-fake-low\" is installed."_s)) << again.err.toStdString();
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_TRUE(recorded(2));
    // Without a folder name the usage is printed with status 2, as for an unknown command.
    const Outcome unnamed = runCli({u"remove-voice"_s});
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_TRUE(unnamed.err.contains(u"Usage: quillomat-cli remove-voice FOLDER_NAME"_s)) << unnamed.err.toStdString();
}

} // namespace
