#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// One spoken word: where it is in the text (UTF-16 units) and when it starts
// in the audio (frames), as the speech service's word events tell.
struct TimedWord
{
    qint32 pos = 0;
    qint32 len = 0;
    quint64 frame = 0;
};

// One cue: a sentence, or a part of a long one, with each word's start.
struct SubtitleCue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    QStringList lines; // at most two, each about kLineLength characters
    std::vector<std::pair<qint64, QString>> words; // start in ms, the word
};

// Turns a text and the times of its words into subtitles: SRT and WebVTT with
// one cue per sentence (long sentences split into cues of at most two lines),
// WebVTT cues with each word's time inline, and LRC with one line per sentence
// and each word's time. A cue lasts until the next begins; the last one until
// the audio ends.
class SubtitleWriter final
{
public:
    static constexpr int kLineLength = 42;

    // `words` in the order spoken; `totalFrames` is the audio's length.
    SubtitleWriter(const QString& text, std::vector<TimedWord> words, int sampleRate, quint64 totalFrames);

    const std::vector<SubtitleCue>& cues() const { return m_cues; }
    // Sentences for LRC: the cues before they were cut to length.
    const std::vector<SubtitleCue>& sentences() const { return m_sentences; }

    QString srt() const;
    QString webVtt() const;
    QString lrc(const QString& title = {}, const QString& artist = {}, const QString& album = {}) const;

    // The text of a format: "srt", "vtt" or "lrc".
    QString format(const QString& extension, const QString& title = {}, const QString& artist = {},
        const QString& album = {}) const;
    // Whether `extension` names a format this writer makes.
    static bool isFormat(const QString& extension);
    static QStringList formats();

private:
    void build(const QString& text, const std::vector<TimedWord>& words);

    int m_sampleRate;
    qint64 m_totalMs;
    std::vector<SubtitleCue> m_cues;
    std::vector<SubtitleCue> m_sentences;
};
