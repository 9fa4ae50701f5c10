#pragma once

#include "render/SubtitleWriter.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What is lit as the speech goes on: each sentence, or each word.
enum class ReadAlongSync { Sentence, Word };

// One lit piece of a chapter: its element's id, its text (UTF-16 offsets in
// the chapter's text) and when it is heard, in milliseconds of the chapter's
// audio.
struct ReadAlongClip
{
    QString id;
    qint32 position = 0;
    qint32 length = 0;
    qint64 beginMs = 0;
    qint64 endMs = 0;
};

struct ReadAlongChapterInput
{
    QString title; // the chapter's, for the page's title
    QString text; // as the audio was made from it (before pronunciation rules)
    QString language; // a language tag for the page
    std::vector<TimedWord> words; // in the order spoken, positions in `text`
    int sampleRate = 0; // what the words' frames count in
    qint64 durationMs = 0; // of the audio as it is in the book
    QString pageName; // the content document's name in the book, e.g. "chapter01.xhtml"
    QString audioName; // the audio's path relative to the page, e.g. "audio/chapter01.mp3"
    QString styleName; // the style sheet's path relative to the page
    ReadAlongSync sync = ReadAlongSync::Sentence;
};

// A chapter of a read-along book: its text as an XHTML page (a paragraph per
// line of the text, the first line as the heading) with each sentence (or
// word) in an element of its own, and the media overlay that lights each in
// step with the audio. Sentences are split as the subtitles split them; a
// piece of a sentence on another line is a piece of its own. Each clip starts
// where its first word is heard and ends where the next clip starts, the last
// where the audio ends, so clips are in order and neither overlap nor leave
// gaps. A word that no event names (a voice that skipped it) is lit with its
// neighbour (WordTimings::coverEveryWord), so in word sync the lit text is the
// chapter's words in order.
class ReadAlongChapter final
{
public:
    explicit ReadAlongChapter(ReadAlongChapterInput input);

    const std::vector<ReadAlongClip>& clips() const { return m_clips; }
    // The id of the element holding the whole text, for the overlay's text reference.
    static QString textElementId() { return QStringLiteral("text"); }

    QByteArray xhtml() const;
    // The SMIL media overlay; empty when nothing is lit (no overlay then).
    QByteArray smil() const;

    // "h:mm:ss.mmm", as media overlays and their durations are written.
    static QString clock(qint64 milliseconds);
    // The text with every character XML cannot carry replaced by one that it
    // can, offsets unchanged.
    static QString xmlSafe(const QString& text);

private:
    struct Block
    {
        qint32 start = 0;
        qint32 end = 0;
    };
    void findBlocks();
    void findClips();

    ReadAlongChapterInput m_input;
    std::vector<Block> m_blocks;
    std::vector<ReadAlongClip> m_clips;
};
