/*
 * Tests subtitle generation: SubtitleWriter gets text plus word timings built from the text's own
 * spaces, and its cues and its SRT, WebVTT and LRC outputs are checked for line limits, chained
 * timing, word order and escaping. The last test runs the command-line tool on a real text file
 * and parses the SRT it writes against the length of the audio.
 */
#include "SpeechTestSupport.h"

#include "render/SubtitleWriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Words of `text` split at spaces, one every 400 ms (at 1000 frames a second).
std::vector<TimedWord> evenWords(const QString& text)
{
    std::vector<TimedWord> words;
    // Static so the pattern is compiled once for all calls.
    static const QRegularExpression word(u"\\S+"_s);
    quint64 frame = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The speech reports a word without its punctuation.
        qint32 length = qint32(match.capturedLength());
        // Trailing punctuation is dropped but one character is always kept: "one." gives length 3,
        // while a lone "-" stays whole.
        while (length > 1 && match.captured().at(length - 1).isPunct())
            --length;
        // Start and length in UTF-16 units, then the frame at which the word is spoken.
        words.push_back({qint32(match.capturedStart()), length, frame});
        frame += 400;
    }
    return words;
}

// Parses an SRT clock such as "00:01:02,500" into milliseconds: (0 × 3600 + 1 × 60 + 62.5) × 1000
// = 62500, rounded so a fraction like 0.1 s does not fall a millisecond short.
qint64 ms(const QString& clock)
{
    const QStringList parts = QString(clock).replace(u',', u'.').split(u':');
    return qint64(std::llround((parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toDouble()) * 1000));
}

TEST(SubtitleWriter, OneCuePerSentenceOfAtMostTwoShortLinesEachLastingUntilTheNext)
{
    const QString text = u"Short one. And a second sentence that is long enough to need more than two lines of "
                         u"forty-two characters, so it is cut into two cues!\nA heading\nEnd?"_s;
    const std::vector<TimedWord> words = evenWords(text);
    // At 1000 frames a second a frame is a millisecond; the audio ends 300 ms after the last word
    // starts.
    const SubtitleWriter writer(text, words, 1000, words.size() * 400 + 300);
    const std::vector<SubtitleCue>& cues = writer.cues();
    // Five cues: the first sentence, the long sentence cut in two, the heading, and "End?".
    ASSERT_EQ(cues.size(), 5u);
    EXPECT_EQ(cues[0].lines, QStringList {u"Short one."_s});
    EXPECT_EQ(cues[3].lines, QStringList {u"A heading"_s});
    EXPECT_EQ(cues[4].lines, QStringList {u"End?"_s});
    QStringList all;
    for (size_t i = 0; i < cues.size(); ++i) {
        EXPECT_LE(cues[i].lines.size(), 2);
        for (const QString& line : cues[i].lines) {
            EXPECT_LE(line.size(), SubtitleWriter::kLineLength) << line.toStdString();
            all << line;
        }
        // Each cue ends where the next starts, and the last ends at the end of the audio.
        EXPECT_EQ(cues[i].endMs, i + 1 < cues.size() ? cues[i + 1].startMs : qint64(words.size() * 400 + 300));
    }
    // Every word of the text, in order, exactly once.
    EXPECT_EQ(all.join(u' '), text.simplified());
    // LRC keeps the long sentence whole.
    EXPECT_EQ(writer.sentences().size(), 4u);

    const QString srt = writer.srt();
    // "Short" starts at 0 and "one." at 400, but the cue runs until "And" at 800.
    EXPECT_TRUE(srt.startsWith(u"1\n00:00:00,000 --> 00:00:00,800\nShort one.\n\n2\n00:00:00,800 --> "_s))
        << srt.toStdString();
    const QString vtt = writer.webVtt();
    // WebVTT gives each word after the first its own inline time.
    EXPECT_TRUE(vtt.startsWith(u"WEBVTT\n\n00:00:00.000 --> 00:00:00.800\nShort <00:00:00.400>one.\n\n"_s))
        << vtt.toStdString();
    const QString lrc = writer.lrc(u"Ch 1"_s);
    // LRC times are minutes and seconds with hundredths, the line first, then each word.
    EXPECT_TRUE(lrc.startsWith(u"[ti:Ch 1]\n[00:00.00]<00:00.00>Short <00:00.40>one.\n[00:00.80]<00:00.80>And"_s))
        << lrc.toStdString();
}

TEST(SubtitleWriter, MarkupInTheTextIsEscapedForWebVtt)
{
    const QString text = u"Use a <b> & c --> d."_s;
    const std::vector<TimedWord> words = evenWords(text);
    const QString vtt = SubtitleWriter(text, words, 1000, 4000).webVtt();
    EXPECT_TRUE(vtt.contains(u"&lt;b&gt;"_s)) << vtt.toStdString();
    EXPECT_TRUE(vtt.contains(u"&amp;"_s));
    // A "-->" in the text must be escaped, or it could be taken for a second timing line.
    EXPECT_EQ(vtt.count(u"-->"_s), 1); // only the cue's timing line
}

TEST(SubtitleWriter, SpokenFileGetsSubtitlesThatFollowTheWordsToTheEndOfTheAudio)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString textPath = dir.filePath(u"text.txt"_s);
    QFile text(textPath);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    const QByteArray spoken = "The first sentence is here. Then a second one follows it, quite a bit longer than the "
                              "first, so that it needs two cues to show. Last words.";
    text.write(spoken);
    text.close();
    const QString audio = dir.filePath(u"chapter.wav"_s);
    QProcess cli;
    cli.start(QStringLiteral(QUILL_CLI_BINARY),
        {u"speak-file"_s, textPath, u"--out"_s, audio, u"--quality"_s, u"24kHz 16 Bit Mono"_s, u"--subtitles"_s,
            u"srt,vtt,lrc"_s});
    // Speaking the file may take up to two minutes before the run counts as failed.
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const double seconds = readWav(audio).seconds();

    QFile srtFile(dir.filePath(u"chapter.srt"_s));
    ASSERT_TRUE(srtFile.open(QIODevice::ReadOnly));
    const QString srt = QString::fromUtf8(srtFile.readAll());
    static const QRegularExpression timing(
        u"(\\d\\d:\\d\\d:\\d\\d,\\d\\d\\d) --> (\\d\\d:\\d\\d:\\d\\d,\\d\\d\\d)\\n"_s);
    qint64 last = -1;
    qint64 end = 0;
    QStringList texts;
    // SRT cues are separated by blank lines.
    for (const QString& block : srt.split(u"\n\n"_s, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = timing.match(block);
        ASSERT_TRUE(match.hasMatch()) << block.toStdString();
        // Cue starts never go backwards, and each cue ends after it starts.
        EXPECT_GE(ms(match.captured(1)), last);
        EXPECT_GT(ms(match.captured(2)), ms(match.captured(1)));
        last = ms(match.captured(1));
        end = ms(match.captured(2));
        // The lines after the timing line are the cue's text.
        texts << block.mid(match.capturedEnd()).split(u'\n');
    }
    // The text has no line breaks, so the cues joined by spaces must give it back exactly.
    EXPECT_EQ(texts.join(u' '), QString::fromUtf8(spoken));
    // The last cue must end within half a second of the end of the audio.
    EXPECT_NEAR(double(end) / 1000.0, seconds, 0.5);

    for (const QString& name : {u"chapter.vtt"_s, u"chapter.lrc"_s}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString content = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(content.contains(u"Last"_s)) << name.toStdString();
        EXPECT_GT(content.count(u'<'), 10) << name.toStdString(); // a time for each word
    }
}

} // namespace
