#include "render/SubtitleWriter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What ends a sentence: its punctuation, or a line break (a heading, a
// paragraph without a full stop).
bool endsSentence(QStringView between)
{
    for (const QChar c : between) {
        if (c == u'.' || c == u'!' || c == u'?' || c == QChar(0x2026) || c == u'\n' || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

QString clock(qint64 ms, QChar separator)
{
    ms = std::max<qint64>(0, ms);
    return u"%1:%2:%3%4%5"_s.arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(separator)
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// LRC's [mm:ss.xx]: minutes may pass 59 for a long chapter.
QString lrcClock(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    return u"%1:%2.%3"_s.arg(ms / 60000, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 10 % 100, 2, 10, QChar(u'0'));
}

// Not toHtmlEscaped(): WebVTT cue text has only a few character references
// that every player knows (&amp; &lt; &gt;), and a quote needs none.
QString vttEscape(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', u"&amp;"_s);
    escaped.replace(u'<', u"&lt;"_s);
    escaped.replace(u'>', u"&gt;"_s);
    return escaped;
}

// Words of one cue laid out in lines of about `width` characters.
QStringList lines(const std::vector<std::pair<qint64, QString>>& words, int width)
{
    QStringList lines;
    QString line;
    for (const auto& word : words) {
        if (!line.isEmpty() && line.size() + 1 + word.second.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word.second;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

SubtitleWriter::SubtitleWriter(const QString& text, std::vector<TimedWord> words, int sampleRate, quint64 totalFrames)
    : m_sampleRate(std::max(1, sampleRate))
    , m_totalMs(qint64(totalFrames * 1000 / quint64(std::max(1, sampleRate))))
{
    std::stable_sort(
        words.begin(), words.end(), [](const TimedWord& a, const TimedWord& b) { return a.frame < b.frame; });
    build(text, words);
}

void SubtitleWriter::build(const QString& text, const std::vector<TimedWord>& words)
{
    std::vector<std::pair<qint64, QString>> sentence;
    const auto closeSentence = [&] {
        if (sentence.empty())
            return;
        SubtitleCue whole;
        whole.startMs = sentence.front().first;
        whole.words = sentence;
        whole.lines = lines(sentence, kLineLength);
        m_sentences.push_back(whole);
        // Cues of at most two lines: a long sentence is cut between words.
        std::vector<std::pair<qint64, QString>> part;
        for (const auto& word : sentence) {
            part.push_back(word);
            if (lines(part, kLineLength).size() > 2) {
                part.pop_back();
                SubtitleCue cue;
                cue.startMs = part.front().first;
                cue.words = part;
                cue.lines = lines(part, kLineLength);
                m_cues.push_back(cue);
                part = {word};
            }
        }
        SubtitleCue cue;
        cue.startMs = part.front().first;
        cue.words = part;
        cue.lines = lines(part, kLineLength);
        m_cues.push_back(cue);
        sentence.clear();
    };

    for (size_t i = 0; i < words.size(); ++i) {
        const TimedWord& word = words[i];
        if (word.len <= 0 || word.pos < 0 || word.pos >= text.size())
            continue;
        // A word shows with what follows it up to the next word: its punctuation.
        const qsizetype next
            = i + 1 < words.size() ? std::max<qsizetype>(words[i + 1].pos, word.pos + word.len) : text.size();
        const QString shown = text.mid(word.pos, next - word.pos).simplified();
        if (shown.isEmpty())
            continue;
        sentence.emplace_back(qint64(word.frame * 1000 / quint64(m_sampleRate)), shown);
        if (endsSentence(QStringView(text).mid(word.pos, next - word.pos)))
            closeSentence();
    }
    closeSentence();

    // Each lasts until the next begins; the last until the audio ends.
    for (std::vector<SubtitleCue>* list : {&m_cues, &m_sentences}) {
        for (size_t i = 0; i < list->size(); ++i) {
            SubtitleCue& cue = (*list)[i];
            const qint64 end = i + 1 < list->size() ? (*list)[i + 1].startMs : m_totalMs;
            cue.endMs = std::max(end, cue.startMs + 1);
        }
    }
}

QString SubtitleWriter::srt() const
{
    QString out;
    int number = 0;
    for (const SubtitleCue& cue : m_cues) {
        out += QString::number(++number) + u'\n';
        out += clock(cue.startMs, u',') + u" --> "_s + clock(cue.endMs, u',') + u'\n';
        out += cue.lines.join(u'\n') + u"\n\n"_s;
    }
    return out;
}

QString SubtitleWriter::webVtt() const
{
    QString out = u"WEBVTT\n\n"_s;
    for (const SubtitleCue& cue : m_cues) {
        out += clock(cue.startMs, u'.') + u" --> "_s + clock(cue.endMs, u'.') + u'\n';
        // The lines again, each word after its time (the first at the cue's start).
        int width = 0;
        bool firstWord = true;
        for (const auto& [ms, word] : cue.words) {
            if (width > 0 && width + 1 + word.size() > kLineLength) {
                out += u'\n';
                width = 0;
            } else if (width > 0) {
                out += u' ';
                ++width;
            }
            if (!firstWord && ms > cue.startMs && ms < cue.endMs)
                out += u'<' + clock(ms, u'.') + u'>';
            out += vttEscape(word);
            width += int(word.size());
            firstWord = false;
        }
        out += u"\n\n"_s;
    }
    return out;
}

QString SubtitleWriter::lrc(const QString& title, const QString& artist, const QString& album) const
{
    QString out;
    const std::pair<const char*, const QString*> header[] = {{"ti", &title}, {"ar", &artist}, {"al", &album}};
    for (const auto& [key, value] : header) {
        if (!value->isEmpty())
            out += u'[' + QLatin1String(key) + u':' + value->simplified() + u"]\n"_s;
    }
    for (const SubtitleCue& sentence : m_sentences) {
        out += u'[' + lrcClock(sentence.startMs) + u']';
        QStringList words;
        for (const auto& [ms, word] : sentence.words)
            words << u'<' + lrcClock(ms) + u'>' + word;
        out += words.join(u' ') + u'\n';
    }
    // The end of the audio, so that players know when the last line ends.
    out += u'[' + lrcClock(m_totalMs) + u"]\n"_s;
    return out;
}

QString SubtitleWriter::format(
    const QString& extension, const QString& title, const QString& artist, const QString& album) const
{
    if (extension == u"srt"_s)
        return srt();
    if (extension == u"vtt"_s)
        return webVtt();
    if (extension == u"lrc"_s)
        return lrc(title, artist, album);
    return {};
}

bool SubtitleWriter::isFormat(const QString& extension)
{
    return formats().contains(extension);
}

QStringList SubtitleWriter::formats()
{
    return {u"srt"_s, u"vtt"_s, u"lrc"_s};
}
