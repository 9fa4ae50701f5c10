/*
 * Turns one chapter's text and word timings into the two files of an EPUB 3 media overlay: an
 * XHTML page whose pieces are spans, and a SMIL document pairing each span with its clip of the
 * chapter audio. The constructor does all the work once, in order. It makes the text fit for XML
 * and fills in missing word times. It then splits the text into blocks, its non-blank lines
 * trimmed, and cuts sentences or words into clips within those blocks. xhtml() and smil() only
 * write out m_blocks and m_clips, naming each piece by the same id in both.
 */
#include "export/ReadAlongChapter.h"

#include "render/WordTimings.h"
#include "synthesis/SentenceSplitter.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kXhtmlNamespace = u"http://www.w3.org/1999/xhtml"_s;
const QString kOpsNamespace = u"http://www.idpf.org/2007/ops"_s;
const QString kSmilNamespace = u"http://www.w3.org/ns/SMIL"_s;

// When the earliest word starting inside [start, end) is heard; `starts` is
// sorted by position.
std::optional<quint64> firstHeard(const std::vector<std::pair<qint32, quint64>>& starts, qint32 start, qint32 end)
{
    // Finds the first word at or after start, then takes the smallest frame among the words
    // starting before end, since a word later in the text may be heard earlier; with no such word
    // the result is nullopt.
    auto it = std::lower_bound(
        starts.begin(), starts.end(), start, [](const auto& word, qint32 position) { return word.first < position; });
    std::optional<quint64> first;
    for (; it != starts.end() && it->first < end; ++it)
        first = std::min(first.value_or(it->second), it->second);
    return first;
}

} // namespace

ReadAlongChapter::ReadAlongChapter(ReadAlongChapterInput input)
    : m_input(std::move(input))
{
    // xmlSafe replaces one code unit with one, so word positions computed on the raw text stay
    // valid.
    m_input.text = xmlSafe(m_input.text);
    // Times kept by older renders may leave words the voice named no event for.
    WordTimings::coverEveryWord(m_input.text, m_input.words);
    // findClips cuts its pieces at block bounds, so the blocks must be found first.
    findBlocks();
    findClips();
}

QString ReadAlongChapter::xmlSafe(const QString& text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        // A well-formed surrogate pair is kept whole; only a lone surrogate is replaced below.
        if (c.isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        // These are the characters XML 1.0 forbids. Control characters other than tab, line feed
        // and carriage return become spaces; lone surrogates, U+FFFE and U+FFFF become U+FFFD.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            safe[i] = u < 0x20 ? QChar(u' ') : QChar(QChar::ReplacementCharacter);
    }
    return safe;
}

QString ReadAlongChapter::clock(qint64 milliseconds)
{
    const qint64 ms = std::max<qint64>(0, milliseconds);
    // Hours are not padded: 3723004 ms gives "1:02:03.004", and a negative time reads as
    // 0:00:00.000.
    return u"%1:%2:%3.%4"_s.arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

void ReadAlongChapter::findBlocks()
{
    const QString& text = m_input.text;
    qint32 lineStart = 0;
    // The <= makes the text after the last line break a line too; in empty text that line is empty
    // and adds no block. "  Title\n\n Body " gives blocks [2,7) and [10,14).
    while (lineStart <= text.size()) {
        qint32 lineEnd = qint32(text.indexOf(u'\n', lineStart));
        if (lineEnd < 0)
            lineEnd = qint32(text.size());
        qint32 start = lineStart;
        qint32 end = lineEnd;
        while (start < end && text.at(start).isSpace())
            ++start;
        while (end > start && text.at(end - 1).isSpace())
            --end;
        if (end > start)
            m_blocks.push_back({start, end});
        lineStart = lineEnd + 1;
    }
}

void ReadAlongChapter::findClips()
{
    const QString& text = m_input.text;
    // Without a sample rate or a length no clip can be timed: smil() is then empty and xhtml()
    // writes no spans.
    if (m_input.sampleRate <= 0 || m_input.durationMs <= 0)
        return;
    std::vector<std::pair<qint32, quint64>> starts;
    starts.reserve(m_input.words.size());
    for (const TimedWord& word : m_input.words) {
        if (word.pos >= 0 && word.len > 0 && qsizetype(word.pos) + word.len <= text.size())
            starts.emplace_back(word.pos, word.frame);
    }
    // Only words lying wholly inside the text give a start, and the stable sort keeps words at one
    // position in their given order.
    std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // What is lit, in text order.
    std::vector<std::pair<qint32, qint32>> units;
    if (m_input.sync == ReadAlongSync::Sentence) {
        for (const TextSegment& segment : splitIntoSegments(text))
            units.emplace_back(segment.position, segment.position + segment.length);
    } else {
        std::vector<std::pair<qint32, qint32>> words;
        for (const TimedWord& word : m_input.words) {
            if (word.pos >= 0 && word.len > 0 && qsizetype(word.pos) + word.len <= text.size())
                words.emplace_back(word.pos, word.pos + word.len);
        }
        // Sorted by start, then end. Of ranges sharing a start the shortest is kept, and any range
        // starting inside a kept one is dropped.
        std::sort(words.begin(), words.end());
        for (const auto& word : words) {
            // One event may name a range holding others (a replacement and what it replaced).
            if (units.empty() || word.first >= units.back().second)
                units.push_back(word);
        }
    }

    const QString prefix = m_input.sync == ReadAlongSync::Sentence ? u"s"_s : u"w"_s;
    qint64 lastBegin = -1;
    size_t firstBlock = 0;
    for (const auto& [unitStart, unitEnd] : units) {
        // firstBlock only moves forward, which relies on units coming by position. Each unit is
        // split at block bounds, so a span never crosses a paragraph.
        while (firstBlock < m_blocks.size() && m_blocks[firstBlock].end <= unitStart)
            ++firstBlock;
        for (size_t b = firstBlock; b < m_blocks.size() && m_blocks[b].start < unitEnd; ++b) {
            qint32 start = std::max(unitStart, m_blocks[b].start);
            qint32 end = std::min(unitEnd, m_blocks[b].end);
            while (start < end && text.at(start).isSpace())
                ++start;
            while (end > start && text.at(end - 1).isSpace())
                --end;
            // A trimmed piece is timed by the earliest word starting inside it; a piece with no
            // such word gets no clip.
            const std::optional<quint64> frame = start < end ? firstHeard(starts, start, end) : std::nullopt;
            if (!frame)
                continue;
            // Converts frames to milliseconds, rounded: frame 66150 at 44100 Hz begins at 1500 ms.
            const qint64 begin = std::llround(double(*frame) * 1000.0 / m_input.sampleRate);
            // A piece heard no later than the one before has no time of its own.
            if (begin <= lastBegin || begin >= m_input.durationMs)
                continue;
            // Ids count the clips kept, so they run s1, s2 (or w1, w2) without gaps even when
            // pieces are skipped.
            m_clips.push_back({prefix + QString::number(m_clips.size() + 1), start, end - start, begin, 0});
            lastBegin = begin;
        }
    }
    // Each clip ends where the next begins, and the last at the chapter's end, so the clips cover
    // the audio from the first begin without gap or overlap.
    for (size_t i = 0; i < m_clips.size(); ++i)
        m_clips[i].endMs = i + 1 < m_clips.size() ? m_clips[i + 1].beginMs : m_input.durationMs;
}

QByteArray ReadAlongChapter::xhtml() const
{
    const QString& text = m_input.text;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeCharacters(u"\n"_s);
    xml.writeDTD(u"<!DOCTYPE html>"_s);
    xml.writeCharacters(u"\n"_s);
    xml.writeStartElement(u"html"_s);
    xml.writeDefaultNamespace(kXhtmlNamespace);
    xml.writeNamespace(kOpsNamespace, u"epub"_s);
    xml.writeAttribute(u"xml:lang"_s, m_input.language);
    xml.writeAttribute(u"lang"_s, m_input.language);
    xml.writeStartElement(u"head"_s);
    xml.writeStartElement(u"meta"_s);
    xml.writeAttribute(u"charset"_s, u"utf-8"_s);
    xml.writeEndElement();
    xml.writeTextElement(u"title"_s, xmlSafe(m_input.title));
    xml.writeStartElement(u"link"_s);
    xml.writeAttribute(u"rel"_s, u"stylesheet"_s);
    xml.writeAttribute(u"type"_s, u"text/css"_s);
    xml.writeAttribute(u"href"_s, m_input.styleName);
    xml.writeEndElement();
    xml.writeEndElement(); // head
    xml.writeStartElement(u"body"_s);
    xml.writeStartElement(u"section"_s);
    xml.writeAttribute(u"id"_s, textElementId());
    xml.writeAttribute(u"epub:type"_s, u"chapter"_s);
    // A chapter without text still gets its title as a heading.
    if (m_blocks.empty())
        xml.writeTextElement(u"h1"_s, xmlSafe(m_input.title));
    size_t clip = 0;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        xml.writeCharacters(u"\n"_s);
        // The first block becomes the heading and the others paragraphs, with ids b1, b2 and so
        // on.
        xml.writeStartElement(b == 0 ? u"h1"_s : u"p"_s);
        xml.writeAttribute(u"id"_s, u"b%1"_s.arg(b + 1));
        qint32 at = block.start;
        // clip carries over between blocks: clips are in text order and each lies inside one
        // block, so a block takes every remaining clip that starts before its end. The text around
        // them is written as escaped characters.
        for (; clip < m_clips.size() && m_clips[clip].position < block.end; ++clip) {
            const ReadAlongClip& piece = m_clips[clip];
            xml.writeCharacters(text.mid(at, piece.position - at));
            xml.writeStartElement(u"span"_s);
            xml.writeAttribute(u"id"_s, piece.id);
            xml.writeCharacters(text.mid(piece.position, piece.length));
            xml.writeEndElement();
            at = piece.position + piece.length;
        }
        xml.writeCharacters(text.mid(at, block.end - at));
        xml.writeEndElement();
    }
    xml.writeCharacters(u"\n"_s);
    xml.writeEndElement(); // section
    xml.writeEndElement(); // body
    xml.writeEndElement(); // html
    xml.writeEndDocument();
    return bytes;
}

QByteArray ReadAlongChapter::smil() const
{
    // With no clips there is no overlay, and the result is an empty array.
    if (m_clips.empty())
        return {};
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"smil"_s);
    xml.writeDefaultNamespace(kSmilNamespace);
    xml.writeNamespace(kOpsNamespace, u"epub"_s);
    xml.writeAttribute(u"version"_s, u"3.0"_s);
    xml.writeStartElement(u"body"_s);
    xml.writeStartElement(u"seq"_s);
    xml.writeAttribute(u"id"_s, u"seq1"_s);
    // The sequence points at the section written by xhtml(), and each par's text points at the
    // span of the same id.
    xml.writeAttribute(u"epub:textref"_s, m_input.pageName + u'#' + textElementId());
    xml.writeAttribute(u"epub:type"_s, u"chapter"_s);
    for (const ReadAlongClip& piece : m_clips) {
        xml.writeStartElement(u"par"_s);
        xml.writeAttribute(u"id"_s, u"p"_s + piece.id);
        xml.writeEmptyElement(u"text"_s);
        xml.writeAttribute(u"src"_s, m_input.pageName + u'#' + piece.id);
        xml.writeEmptyElement(u"audio"_s);
        xml.writeAttribute(u"src"_s, m_input.audioName);
        xml.writeAttribute(u"clipBegin"_s, clock(piece.beginMs));
        xml.writeAttribute(u"clipEnd"_s, clock(piece.endMs));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}
