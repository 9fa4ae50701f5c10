/*
 * Tests the read-along EPUB export. ReadAlongChapter turns a chapter's text and timed word events
 * into an XHTML page whose spans are lit and a SMIL overlay whose clips play them. WordTimings
 * stores word frames in a ".words" file beside the audio and reads them back only while that audio
 * is unchanged. ReadAlongExporter packs rendered chapters into a book. Helpers parse pages and
 * overlays with QXmlStreamReader, and expectPlaysInStep checks that clips form a gapless run
 * matching the page's spans. The export tests render audio with the command-line binary, validate
 * books with EPUBCheck under java, unzip them, and measure audio with ffprobe.
 */
#include "export/ReadAlongChapter.h"
#include "export/ReadAlongExporter.h"
#include "render/WordTimings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "support/FileSizeLimit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a content document shows: the text of each element with an id, and
// the ids of the spans in document order.
struct Page
{
    // The text of an element with an id also takes in all its descendants' text, since characters
    // go to every open ancestor that has an id.
    std::map<QString, QString> textById;
    // Span ids in document order; a span without an id adds an empty string.
    QStringList spans;
    // All text inside the h1, including that of elements nested in it.
    QString heading;
    bool wellFormed = false;
};

Page readPage(const QByteArray& xhtml)
{
    Page page;
    QXmlStreamReader xml(xhtml);
    // An empty id is still pushed for an element without one, so that removeLast at its end tag
    // pops the matching entry.
    QStringList open; // ids of the open elements, empty for those without
    bool inHeading = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString id = xml.attributes().value(u"id"_s).toString();
            open << id;
            if (xml.name() == u"span"_s)
                page.spans << id;
            // Once set, inHeading stays true through nested elements until the h1's own end tag.
            inHeading = inHeading || xml.name() == u"h1"_s;
        } else if (xml.isEndElement()) {
            open.removeLast();
            if (xml.name() == u"h1"_s)
                inHeading = false;
        } else if (xml.isCharacters()) {
            for (const QString& id : open) {
                if (!id.isEmpty())
                    page.textById[id] += xml.text();
            }
            if (inHeading)
                page.heading += xml.text();
        }
    }
    // Any parse error, a truncated document included, leaves the page marked not well formed.
    page.wellFormed = !xml.hasError();
    return page;
}

// page and id come from the text src split at '#'; audio and the two times come from the following
// audio element, in milliseconds.
struct Clip
{
    QString page;
    QString id;
    QString audio;
    qint64 beginMs = 0;
    qint64 endMs = 0;
};

// Accepts only the full H:MM:SS.mmm form, for example "0:01:02.500" gives ((0·60+1)·60+2)·1000+500
// = 62500; anything else gives -1.
qint64 clockMs(const QString& clock)
{
    static const QRegularExpression full(u"^(\\d+):(\\d\\d):(\\d\\d)\\.(\\d\\d\\d)$"_s);
    const QRegularExpressionMatch m = full.match(clock);
    if (!m.hasMatch())
        return -1;
    return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 1000
        + m.captured(4).toLongLong();
}

struct Overlay
{
    QString textref;
    std::vector<Clip> clips;
    bool wellFormed = false;
};

// Each text element starts a new clip, and the next audio element fills in that clip; an audio
// element before any text is ignored.
Overlay readOverlay(const QByteArray& smil)
{
    Overlay overlay;
    QXmlStreamReader xml(smil);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"seq"_s)
            overlay.textref = attributes.value(u"http://www.idpf.org/2007/ops"_s, u"textref"_s).toString();
        else if (xml.name() == u"text"_s) {
            const QString src = attributes.value(u"src"_s).toString();
            // The times start at -1, so a text without an audio element fails the non-negative
            // begin check.
            overlay.clips.push_back({src.section(u'#', 0, 0), src.section(u'#', 1), {}, -1, -1});
        } else if (xml.name() == u"audio"_s && !overlay.clips.empty()) {
            overlay.clips.back().audio = attributes.value(u"src"_s).toString();
            overlay.clips.back().beginMs = clockMs(attributes.value(u"clipBegin"_s).toString());
            overlay.clips.back().endMs = clockMs(attributes.value(u"clipEnd"_s).toString());
        }
    }
    overlay.wellFormed = !xml.hasError();
    return overlay;
}

// Clips in order, each longer than nothing, each ending where the next
// begins, the last where the audio ends; every one points at a span of the page.
void expectPlaysInStep(
    const Overlay& overlay, const Page& page, const QString& pageName, qint64 durationMs, qint64 toleranceMs = 0)
{
    // ASSERTs stop only this helper; the caller continues with its next checks.
    ASSERT_TRUE(overlay.wellFormed);
    ASSERT_FALSE(overlay.clips.empty());
    EXPECT_EQ(overlay.textref, pageName + u"#text"_s);
    QStringList ids;
    for (size_t i = 0; i < overlay.clips.size(); ++i) {
        const Clip& clip = overlay.clips[i];
        ids << clip.id;
        EXPECT_EQ(clip.page, pageName);
        // count is 0 or 1 on a map, so this checks that the clip points at an element of the page
        // that has an id.
        EXPECT_TRUE(page.textById.count(clip.id)) << clip.id.toStdString();
        EXPECT_GE(clip.beginMs, 0);
        EXPECT_LT(clip.beginMs, clip.endMs) << i;
        if (i + 1 < overlay.clips.size()) {
            EXPECT_EQ(clip.endMs, overlay.clips[i + 1].beginMs) << i;
        }
    }
    // With the default tolerance of 0 the last clip must end exactly at durationMs; measured
    // durations pass a small tolerance instead.
    EXPECT_NEAR(double(overlay.clips.back().endMs), double(durationMs), double(toleranceMs));
    // Clip ids must equal the page's spans one for one and in order, so no span goes unlit and no
    // two clips light the same one.
    EXPECT_EQ(ids, page.spans);
}

// The words of `text` (letters and digits), in order.
QStringList wordsOf(const QString& text)
{
    // Used to compare lit text with the source while ignoring punctuation and spacing.
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    QStringList words;
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        words << m.captured();
    return words;
}

// Declared here so the WordTimings tests above its definition can call it.
void writeText(const QString& path, const QByteArray& text);

struct ChapterCase
{
    const char* name;
    ReadAlongSync sync;
    // The expected text of each lit span, read in page order.
    QStringList lit; // the text of each lit piece, in order
};

// A word event for each word of the text but "continues", 100 ms apart.
TEST(ReadAlongChapter, LightsEachSentencePieceOrWordInOrderWithoutGapsUpToTheAudiosEnd)
{
    // The text has markup characters, a CRLF line ending, a blank line, a control character and a
    // lone surrogate.
    const QString text = u"Tom & \"Jerry\" <one>\nFirst one. Second one\r\n  continues here.\n\n\x01Last \xD800one."_s;
    std::vector<TimedWord> words;
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    quint64 frame = 0;
    // The lone surrogate (which the pattern cannot read) and the control character go, offsets unchanged.
    for (const QRegularExpressionMatch& m : word.globalMatch(ReadAlongChapter::xmlSafe(text))) {
        // The frame still advances past "continues", so that word's time slot is left empty.
        if (m.captured() != u"continues"_s)
            words.push_back({qint32(m.capturedStart()), qint32(m.capturedLength()), frame});
        frame += 1000;
    }
    const qint64 durationMs = 1500; // 10 000 frames a second: the last word starts at 1 s
    const std::vector<ChapterCase> cases {
        {"sentence", ReadAlongSync::Sentence,
            {u"Tom & \"Jerry\" <one>"_s, u"First one."_s, u"Second one"_s, u"continues here."_s, u"Last \uFFFDone."_s}},
        {"word", ReadAlongSync::Word,
            {u"Tom"_s, u"Jerry"_s, u"one"_s, u"First"_s, u"one"_s, u"Second"_s, u"one"_s, u"continues here"_s,
                u"Last"_s, u"one"_s}},
    };
    for (const ChapterCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The chapter is built at 10000 frames per second with the audio 1500 ms long; its title
        // has markup characters of its own.
        const ReadAlongChapter chapter({u"A <b> & \"c\""_s, text, u"en-gb"_s, words, 10000, durationMs,
            u"chapter01.xhtml"_s, u"audio/chapter01.mp3"_s, u"style.css"_s, test.sync});
        const Page page = readPage(chapter.xhtml());
        ASSERT_TRUE(page.wellFormed) << chapter.xhtml().toStdString();
        // The page's h1 holds the text's first line, escaped correctly, not the title passed in.
        EXPECT_EQ(page.heading, u"Tom & \"Jerry\" <one>"_s);
        const Overlay overlay = readOverlay(chapter.smil());
        expectPlaysInStep(overlay, page, u"chapter01.xhtml"_s, durationMs);
        QStringList lit;
        for (const QString& id : page.spans)
            lit << page.textById.at(id);
        EXPECT_EQ(lit, test.lit);
        // Each clip starts when its first word is heard.
        EXPECT_EQ(overlay.clips.front().beginMs, 0);
        EXPECT_EQ(overlay.clips.back().beginMs, test.sync == ReadAlongSync::Word ? 1000 : 900);
    }
}

// A word the voice named no event for is lit with the next named word of its
// line, or after the line's last named word with that one: in word sync the
// lit text is the chapter's words in order.
TEST(ReadAlongChapter, WordsWithoutAnEventOfTheirOwnAreLitWithTheirNeighbour)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList unnamed; // words that get no event
        QStringList lit;
    };
    // "Heading" is the only word on its line and has no event, so its line gets no clip and stays
    // dark.
    const std::vector<Case> cases {
        {"between two words", u"They sailed from the harbour."_s, {u"the"_s},
            {u"They"_s, u"sailed"_s, u"from"_s, u"the harbour"_s}},
        {"two in a row", u"from the old harbour"_s, {u"the"_s, u"old"_s}, {u"from"_s, u"the old harbour"_s}},
        {"first of a line", u"Title\nThe ship left"_s, {u"The"_s}, {u"Title"_s, u"The ship"_s, u"left"_s}},
        {"last of a line", u"Out to sea\n\"Next\""_s, {u"sea"_s}, {u"Out"_s, u"to sea"_s, u"Next"_s}},
        {"after punctuation", u"Yes, the end."_s, {u"the"_s}, {u"Yes"_s, u"the end"_s}},
        {"a line named nowhere stays dark", u"Heading\nBody text"_s, {u"Heading"_s}, {u"Body"_s, u"text"_s}},
    };
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<TimedWord> words;
        quint64 frame = 0;
        // The frame is advanced before use, so the first word is at 1000 frames, that is 100 ms.
        for (const QRegularExpressionMatch& m : word.globalMatch(test.text)) {
            frame += 1000;
            if (!test.unnamed.contains(m.captured()))
                words.push_back({qint32(m.capturedStart()), qint32(m.capturedLength()), frame});
        }
        const ReadAlongChapter chapter({u"T"_s, test.text, u"en"_s, words, 10000, 2000, u"c.xhtml"_s, u"a.mp3"_s,
            u"s.css"_s, ReadAlongSync::Word});
        QStringList lit;
        for (const ReadAlongClip& clip : chapter.clips())
            lit << test.text.mid(clip.position, clip.length);
        EXPECT_EQ(lit, test.lit);
        // Clips begin when their named word is heard, so "the" plays with "harbour".
        ASSERT_FALSE(chapter.clips().empty());
        // At 10000 frames a second, milliseconds are frame / 10; in the first case "harbour", the
        // fifth word, is at frame 5000, so its clip begins at 500 ms.
        EXPECT_EQ(chapter.clips().back().beginMs, qint64(words.back().frame / 10));
    }
}

TEST(ReadAlongChapter, WordsHeardOutOfOrderOrAfterTheEndAndSilentTextsLightNothing)
{
    const QString text = u"One two three four"_s;
    // "three" is heard before "two"; "four" after the audio's end.
    const std::vector<TimedWord> words {{0, 3, 0}, {4, 3, 2000}, {8, 5, 1000}, {14, 4, 9000}};
    const ReadAlongChapter chapter(
        {u"T"_s, text, u"en"_s, words, 1000, 5000, u"c.xhtml"_s, u"a.mp3"_s, u"s.css"_s, ReadAlongSync::Word});
    // Only "One" and "two" get clips, and the last of them stretches to the audio's end at 5000
    // ms.
    ASSERT_EQ(chapter.clips().size(), 2u);
    EXPECT_EQ(text.mid(chapter.clips()[1].position, chapter.clips()[1].length), u"two"_s);
    EXPECT_EQ(chapter.clips()[1].endMs, 5000);

    // No word events: the overlay is empty, but the page is still written and still well formed.
    const ReadAlongChapter silent(
        {u"T"_s, text, u"en"_s, {}, 1000, 5000, u"c.xhtml"_s, u"a.mp3"_s, u"s.css"_s, ReadAlongSync::Sentence});
    EXPECT_TRUE(silent.smil().isEmpty());
    EXPECT_TRUE(readPage(silent.xhtml()).wellFormed);
}

// The times belong to the very audio file they were written for: replaced
// audio, or a damaged file, gives none.
TEST(WordTimings, AreReadBackOnlyForTheAudioTheyWereMadeWith)
{
    QTemporaryDir dir;
    const QString audio = dir.filePath(u"chapter.wav"_s);
    // Writes a new file and renames it over the old one, so the audio is a new file, not the old
    // one rewritten.
    const auto writeAudio = [&audio](const QByteArray& bytes) {
        QFile file(audio + u".new"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A render renames its finished audio over the old one.
        ASSERT_TRUE(QFile::remove(audio) || !QFile::exists(audio));
        ASSERT_TRUE(QFile::rename(audio + u".new"_s, audio));
    };
    writeAudio("RIFF first");
    // The fields are sample rate, total frames, language, voice name and words; the line break in
    // the voice name comes back as a space.
    const WordTimings written {22050, 99999, u"en-us"_s, u"Line\nbreak voice"_s, {{0, 3, 0}, {4, 5, 2205}}};
    ASSERT_TRUE(written.write(audio));
    const std::optional<WordTimings> read = WordTimings::read(audio);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sampleRate, 22050);
    EXPECT_EQ(read->totalFrames, 99999u);
    EXPECT_EQ(read->language, u"en-us"_s);
    EXPECT_EQ(read->voice, u"Line break voice"_s);
    ASSERT_EQ(read->words.size(), 2u);
    EXPECT_EQ(read->words[1].pos, 4);
    EXPECT_EQ(read->words[1].frame, 2205u);

    const QString companion = audio + u".words"_s;
    const QByteArray good = [&] {
        QFile file(companion);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Each damage on its own must make read refuse the companion: a word line cut short, a missing
    // final newline, one word line fewer than the count, or a different format number on the first
    // line.
    const std::vector<std::pair<const char*, QByteArray>> damaged {
        {"a word line cut short", good.left(good.size() - 6) + "\n"},
        {"no final line break", good.chopped(1)},
        {"one word fewer than announced", good.left(good.lastIndexOf('\n', good.size() - 2) + 1)},
        {"another format", QByteArray(good).replace("quillomat-words 1", "quillomat-words 2")},
    };
    for (const auto& [name, bytes] : damaged) {
        writeText(companion, bytes);
        EXPECT_FALSE(WordTimings::read(audio)) << name;
    }
    // The intact companion is read again, which proves that the refusals came from the damage
    // alone.
    writeText(companion, good);
    ASSERT_TRUE(WordTimings::read(audio));
    // The companion is untouched, but the audio it was written for has been replaced.
    writeAudio("RIFF second, new audio");
    EXPECT_FALSE(WordTimings::read(audio));
}

// Audio copied from where it was made keeps its times while its size and
// modification time (to the millisecond) are kept; its inode never is.
TEST(WordTimings, CarriedAudioKeepsThemOnlyWithItsSizeAndTime)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(u"made.wav"_s);
    writeText(made, "RIFF made here");
    // Writes made.wav.words describing the audio just written.
    ASSERT_TRUE((WordTimings {22050, 100, {}, u"Voice"_s, {{0, 4, 10}}}).write(made));
    const QDateTime madeAt = QFileInfo(made).lastModified();
    struct Case
    {
        const char* name;
        QByteArray audio;
        qint64 laterMs;
        bool kept;
    };
    // "RIFF made there" is one byte longer than the made audio, so it differs in size though it
    // has the same time.
    const Case cases[] = {
        {"copied with its time", "RIFF made here", 0, true},
        {"copied, its time not kept", "RIFF made here", 2000, false},
        {"other audio of that time", "RIFF made there", 0, false},
    };
    const QString carried = dir.filePath(u"carried.wav"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case copies a fresh companion, writes the audio, then sets its modification time to
        // madeAt plus laterMs.
        QFile::remove(carried + u".words"_s);
        ASSERT_TRUE(QFile::copy(made + u".words"_s, carried + u".words"_s));
        writeText(carried, c.audio);
        QFile audio(carried);
        ASSERT_TRUE(audio.open(QIODevice::ReadWrite));
        ASSERT_TRUE(audio.setFileTime(madeAt.addMSecs(c.laterMs), QFileDevice::FileModificationTime));
        audio.close();
        const std::optional<WordTimings> read = WordTimings::readCarried(carried);
        EXPECT_EQ(read.has_value(), c.kept);
        EXPECT_TRUE(!read || (read->words.size() == 1 && read->words[0].frame == 10u));
        // The strict read refuses every carried copy, whatever its size and time.
        EXPECT_FALSE(WordTimings::read(carried));
    }
    // The original audio passes both the strict and the carried check.
    EXPECT_TRUE(WordTimings::read(made) && WordTimings::readCarried(made));
}

TEST(ReadAlongExporter, IdentifierAndLanguageTag)
{
    const QString id = ReadAlongExporter::identifierFor(u"Book"_s, u"Ann"_s);
    // A name-based version 5 UUID: surrounding spaces in the title do not change it, but another
    // title does.
    EXPECT_TRUE(QRegularExpression(u"^urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-"_s).match(id).hasMatch());
    EXPECT_EQ(id, ReadAlongExporter::identifierFor(u" Book "_s, u"Ann"_s));
    EXPECT_NE(id, ReadAlongExporter::identifierFor(u"Book 2"_s, u"Ann"_s));
    // Underscores become hyphens and private-use tags are kept; an empty or malformed value
    // becomes "und".
    const std::vector<std::pair<QString, QString>> tags {{u"en-us"_s, u"en-us"_s}, {u"pt_BR"_s, u"pt-BR"_s},
        {u"en-gb-x-rp"_s, u"en-gb-x-rp"_s}, {u""_s, u"und"_s}, {u"not a tag"_s, u"und"_s}};
    for (const auto& [voice, tag] : tags)
        EXPECT_EQ(ReadAlongExporter::languageTag(voice), tag) << voice.toStdString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper; the file is closed when it goes out of
// scope.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

struct Ran
{
    int status = -1;
    QString out;
    QString err;
};

// As in the voice tests, but with a caller-chosen timeout; status is -1 when the process did not
// exit normally.
Ran run(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(timeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

Ran runCli(const QStringList& arguments)
{
    return run(QStringLiteral(QUILL_CLI_BINARY), arguments);
}

qint64 probedMs(const QString& file)
{
    const Ran probed = run(
        u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s, u"-of"_s, u"csv=p=0"_s, file});
    // ffprobe prints the duration in seconds with no header; it is rounded to milliseconds, and
    // output that is not a number gives 0.
    return std::llround(probed.out.trimmed().toDouble() * 1000.0);
}

class ReadAlongExportTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Renders each text into the named audio file as the program does (with
    // its word times beside it); the chapters of a book.
    std::vector<ReadAlongBookChapter> render(const std::vector<std::pair<QString, QString>>& chapters)
    {
        std::vector<ReadAlongBookChapter> made;
        for (const auto& [text, audio] : chapters) {
            // The text goes to the audio's name plus ".txt", and the audio's suffix picks the
            // format speak-file writes.
            const QString textFile = path(audio + u".txt"_s);
            writeText(textFile, text.toUtf8());
            const Ran spoken = runCli({u"speak-file"_s, textFile, u"--out"_s, path(audio)});
            EXPECT_EQ(spoken.status, 0) << spoken.err.toStdString();
            // Chapters are titled "Chapter 1", "Chapter 2" and so on, in the order given.
            made.push_back({u"Chapter %1"_s.arg(made.size() + 1), text, path(audio)});
        }
        return made;
    }

    ReadAlongParams params(std::vector<ReadAlongBookChapter> chapters, const QString& outFile) const
    {
        ReadAlongParams p;
        // The title and author contain markup characters, so that escaping in the package is
        // tested.
        p.title = u"Tom & \"Jerry\" <Vol. 1>"_s;
        p.author = u"A. <Writer> & Sons"_s;
        p.identifier = ReadAlongExporter::identifierFor(p.title, p.author);
        p.chapters = std::move(chapters);
        p.outFile = outFile;
        // Two jobs so that chapters are encoded in parallel.
        p.jobs = 2;
        return p;
    }

    QTemporaryDir m_dir;
};

// A book of a WAV, an MP3 and another WAV chapter, a cover and titles with
// markup characters, in both sync modes: EPUBCheck finds nothing, and each
// overlay plays its page in step with the audio in the book.
TEST_F(ReadAlongExportTest, BooksPassEpubCheckAndPlayInStepWithTheirAudio)
{
    std::vector<ReadAlongBookChapter> chapters = render({
        {u"Q&A: <Ends> \"now\" 'here'\nThe first sentence is here. A second one follows, with a comma.\n\nA new "
         u"paragraph starts."_s,
            u"one.wav"_s},
        {u"Part two\nShort text here. And one more sentence!"_s, u"two.mp3"_s},
        {u"Third\nThey sailed from the harbour at dawn."_s, u"three.wav"_s},
    });
    ASSERT_EQ(chapters.size(), 3u);
    // The first chapter's title is replaced by its text's first line, markup characters and all.
    chapters[0].title = u"Q&A: <Ends> \"now\" 'here'"_s;
    QImage cover(8, 12, QImage::Format_RGB32);
    cover.fill(Qt::darkBlue);
    ASSERT_TRUE(cover.save(path(u"cover.png"_s)));
    const QString epubcheck = u"/usr/share/java/epubcheck.jar"_s;
    ASSERT_TRUE(QFileInfo::exists(epubcheck)) << "install epubcheck (scripts/setup.sh)";

    // Both books first, so that their two checks run at once.
    std::vector<std::pair<ReadAlongParams, ReadAlongResult>> books;
    std::vector<std::unique_ptr<QProcess>> checks;
    for (const ReadAlongSync sync : {ReadAlongSync::Sentence, ReadAlongSync::Word}) {
        const QString name = sync == ReadAlongSync::Word ? u"word"_s : u"sentence"_s;
        ReadAlongParams p = params(chapters, path(name + u".epub"_s));
        p.sync = sync;
        p.coverImage = path(u"cover.png"_s);
        const ReadAlongResult result = ReadAlongExporter::exportBook(p);
        ASSERT_EQ(result.outcome, ReadAlongResult::Outcome::Exported) << result.message.toStdString();
        auto& check = checks.emplace_back(std::make_unique<QProcess>());
        // Merged channels put EPUBCheck's whole report in one readable stream.
        check->setProcessChannelMode(QProcess::MergedChannels);
        // The quick compiler only: the check is short, and starts several times faster.
        check->start(u"java"_s, {u"-XX:TieredStopAtLevel=1"_s, u"-jar"_s, epubcheck, p.outFile});
        books.emplace_back(p, result);
    }
    for (size_t b = 0; b < books.size(); ++b) {
        const auto& [p, result] = books[b];
        const QString name = QFileInfo(p.outFile).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        QProcess& check = *checks[b];
        // Each check may take up to three minutes.
        ASSERT_TRUE(check.waitForFinished(180000));
        const QString report = QString::fromUtf8(check.readAll());
        EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
        EXPECT_TRUE(report.contains(u"No errors or warnings detected"_s)) << report.toStdString();

        const QString unpacked = path(name);
        ASSERT_EQ(run(u"unzip"_s, {u"-q"_s, p.outFile, u"-d"_s, unpacked}).status, 0);
        const QByteArray package = readAll(unpacked + u"/OEBPS/content.opf"_s);
        EXPECT_TRUE(package.contains(p.identifier.toUtf8()));
        // The title must appear in the package escaped, never raw.
        EXPECT_TRUE(package.contains("Tom &amp; &quot;Jerry&quot; &lt;Vol. 1&gt;")) << package.toStdString();
        qint64 totalMs = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Pages are named chapter01.xhtml, chapter02.xhtml and so on; chopped(6) removes
            // ".xhtml" to name the overlay.
            const QString page = u"chapter%1.xhtml"_s.arg(i + 1, 2, 10, QChar(u'0'));
            const Page shown = readPage(readAll(unpacked + u"/OEBPS/"_s + page));
            const Overlay overlay = readOverlay(readAll(unpacked + u"/OEBPS/"_s + page.chopped(6) + u".smil"_s));
            ASSERT_TRUE(shown.wellFormed);
            ASSERT_FALSE(overlay.clips.empty());
            const QString audio = unpacked + u"/OEBPS/"_s + overlay.clips.front().audio;
            // WAV chapters are put in as m4a, while the MP3 chapter keeps its file.
            EXPECT_EQ(QFileInfo(audio).suffix(), i == 1 ? u"mp3"_s : u"m4a"_s);
            if (i == 1) { // MP3 goes in as it was rendered
                EXPECT_EQ(readAll(audio), readAll(chapters[1].audioFile));
            }
            const qint64 durationMs = probedMs(audio);
            // A 2 ms tolerance allows for the rounding of ffprobe's duration.
            expectPlaysInStep(overlay, shown, page, durationMs, 2);
            // The book's duration must equal the sum of the last clip ends of all chapters.
            totalMs += overlay.clips.back().endMs;
            // Everything spoken is lit, in the text's order.
            QStringList lit;
            for (const QString& id : shown.spans)
                lit << shown.textById.at(id);
            EXPECT_EQ(wordsOf(lit.join(u' ')), wordsOf(chapters[size_t(i)].text));
            // The first clip starts when the first word is heard.
            const std::optional<WordTimings> timings = WordTimings::read(chapters[size_t(i)].audioFile);
            ASSERT_TRUE(timings);
            // For example, a first word at frame 4410 in 22050 Hz audio gives a first clip
            // beginning at 200 ms.
            EXPECT_EQ(overlay.clips.front().beginMs,
                std::llround(double(timings->words.front().frame) * 1000.0 / timings->sampleRate));
        }
        EXPECT_EQ(result.durationMs, totalMs);
        // The package states the total in the same clock form the overlays use.
        EXPECT_TRUE(package.contains(
            (u"<meta property=\"media:duration\">"_s + ReadAlongChapter::clock(totalMs) + u"<"_s).toUtf8()));
    }
}

// Cancel before and during the export, a chapter without word times and a
// full disk: no book and no temporary file, and the older book stays.
TEST_F(ReadAlongExportTest, CancelOrFailureLeavesNothingAndKeepsAnOlderBook)
{
    const std::vector<ReadAlongBookChapter> chapters = render({{u"One short chapter. It ends."_s, u"one.wav"_s}});
    const QString out = path(u"out/book.epub"_s);
    ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));
    // Stands in for a book from an earlier export, which no failed or cancelled export may touch.
    writeText(out, "older book");
    // The encoding is cached now, so a full disk hits the package itself.
    ASSERT_EQ(ReadAlongExporter::exportBook(params(chapters, path(u"first.epub"_s))).outcome,
        ReadAlongResult::Outcome::Exported);

    struct Case
    {
        const char* name;
        ReadAlongResult::Outcome expected;
        int cancelAt; // percent at which Cancel is pressed; -1: never, 0: before the start
        bool withoutTimings;
        bool fullDisk;
    };
    // 86% falls in the packing stage, after encoding.
    const std::vector<Case> cases {
        {"cancel before", ReadAlongResult::Outcome::Cancelled, 0, false, false},
        {"cancel while packing", ReadAlongResult::Outcome::Cancelled, 86, false, false},
        {"no word times", ReadAlongResult::Outcome::Failed, -1, true, false},
        {"full disk", ReadAlongResult::Outcome::Failed, -1, false, true},
    };
    const QString timings = chapters[0].audioFile + u".words"_s;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh stop source per case, so a stop requested in one case does not carry over.
        std::stop_source stop;
        ReadAlongParams p = params(chapters, out);
        p.stop = stop.get_token();
        if (test.cancelAt == 0)
            stop.request_stop();
        if (test.withoutTimings) {
            // Moved aside rather than deleted so that it can be restored for the following cases.
            ASSERT_TRUE(QFile::rename(timings, timings + u".away"_s));
        }
        ReadAlongResult result;
        {
            // The size limit lasts only for this block, so the checks after the export run without
            // it.
            std::optional<FileSizeLimit> full;
            if (test.fullDisk)
                full.emplace(4096);
            // The progress callback requests the stop once progress reaches cancelAt, from inside
            // the export.
            result = ReadAlongExporter::exportBook(p, [&](int percent) {
                if (test.cancelAt > 0 && percent >= test.cancelAt)
                    stop.request_stop();
            });
        }
        if (test.withoutTimings) {
            ASSERT_TRUE(QFile::rename(timings + u".away"_s, timings));
        }
        EXPECT_EQ(result.outcome, test.expected) << result.message.toStdString();
        // A cancelled export has no message; a failure always explains itself.
        EXPECT_EQ(result.message.isEmpty(), test.expected == ReadAlongResult::Outcome::Cancelled);
        EXPECT_EQ(readAll(out), "older book");
        // Hidden files are listed too, so that any temporary file left beside the book would show
        // here.
        EXPECT_EQ(QDir(path(u"out"_s)).entryList(QDir::Files | QDir::Hidden), QStringList {u"book.epub"_s});
    }
}

TEST_F(ReadAlongExportTest, CommandRendersWhatIsMissingAndRefusesBadOptions)
{
    ASSERT_EQ(runCli({u"new-book"_s}).status, 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(runCli({u"new-chapter"_s, u"0"_s}).status, 0);
    // Chapter lines of list start with "C" and a tab; field 11 is the chapter's text file and
    // field 13 its audio file.
    const QStringList lines = runCli({u"list"_s}).out.split(u'\n').filter(QRegularExpression(u"^C\t"_s));
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        const QString text = line.section(u'\t', 11, 11);
        // The text file's folder may not exist yet, so it is created first.
        ASSERT_TRUE(QFileInfo(text).absoluteDir().mkpath(u"."_s));
        writeText(text, "Heading\nA sentence or two. Here.");
    }
    const QString out = path(u"book.epub"_s);
    // Neither chapter has audio yet, so the first export renders both.
    const Ran first = runCli({u"export-epub"_s, u"0"_s, u"--out"_s, out, u"--jobs"_s, u"2"_s});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(u"Rendering 2 chapter(s)"_s)) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(u"export: 100%"_s)) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(u"(2 chapters, "_s)) << first.out.toStdString();

    // Audio without its word times is made again; up-to-date audio is not.
    ASSERT_TRUE(QFile::remove(lines[1].section(u'\t', 13, 13) + u".words"_s));
    const Ran again = runCli({u"export-epub"_s, u"0"_s, u"--out"_s, out, u"--sync"_s, u"word"_s});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(u"Rendering 1 chapter(s)"_s)) << again.err.toStdString();
    // With every chapter up to date, a third export renders nothing.
    EXPECT_FALSE(runCli({u"export-epub"_s, u"0"_s, u"--out"_s, out}).err.contains(u"Rendering"_s));

    // Each refusal pairs the arguments with a piece of the message expected on stderr: a bad sync
    // mode, zero jobs, no --out, an unknown book, or an output folder that does not exist.
    const std::vector<std::pair<QStringList, QString>> refused {
        {{u"export-epub"_s, u"0"_s, u"--out"_s, out, u"--sync"_s, u"page"_s}, u"--sync"_s},
        {{u"export-epub"_s, u"0"_s, u"--out"_s, out, u"--jobs"_s, u"0"_s}, u"--jobs"_s},
        {{u"export-epub"_s, u"0"_s}, u"Usage"_s},
        {{u"export-epub"_s, u"7"_s, u"--out"_s, out}, u"No book"_s},
        {{u"export-epub"_s, u"0"_s, u"--out"_s, path(u"none/book.epub"_s)}, u"does not exist"_s},
    };
    for (const auto& [arguments, message] : refused) {
        const Ran result = runCli(arguments);
        // Every refusal exits with status 1.
        EXPECT_EQ(result.status, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(message)) << result.err.toStdString();
    }
    // The usage text lists the export-epub command with its arguments.
    EXPECT_TRUE(runCli({u"--help"_s}).out.contains(u"export-epub BOOK --out FILE.epub"_s));
}

} // namespace
