/*
 * Stores word timings in a line-based text file beside the audio and reads them back only while
 * the stamp on its second line still fits the audio file. The file holds a header, the identity,
 * "rate frames count", the language, the voice, and one "pos len frame" line per word, and ends
 * with a line break. read and readCarried differ only in how strictly the stamp is compared.
 * coverEveryWord rewrites word ranges in place so that they span the whole text.
 */
#include "render/WordTimings.h"

#include "base/AtomicSave.h"
#include "base/FileStamp.h"
#include "library/AudioCompanionFiles.h"
#include "synthesis/WordCoverage.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A file whose first line differs from this is rejected.
constexpr char kMagic[] = "quillomat-words 1";
// More than any chapter says; a bigger file is not ours.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// Names go on a line of their own; a line break in one would end it early.
QString oneLine(const QString& text)
{
    QString line = text;
    // Without this, a name holding a line break would shift every later line and fail the count
    // check.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return line;
}

// Whether `stamp` names the audio file as it is now. Audio carried here from
// another machine keeps only its size and its time to the millisecond.
bool stampFits(const QString& stamp, const QString& audioFile, bool carried)
{
    // Missing audio never fits a stamp.
    const std::optional<FileStamp> now = FileStamp::of(audioFile);
    if (!now)
        return false;
    // Audio made here must match the whole identity string exactly.
    if (!carried)
        return stamp == now->identity();
    const std::optional<FileStamp> kept = FileStamp::fromIdentity(stamp);
    return kept && kept->sameSizeAndMilliseconds(*now);
}

std::optional<WordTimings> readStamped(const QString& audioFile, bool carried)
{
    QFile file(AudioCompanionFiles::wordTimings(audioFile));
    // The size is checked before reading; a missing file fails to open.
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The final line break leaves an empty last element, so a file cut short fails the isEmpty
    // check.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Header, identity, sizes, language, voice, the words and the final line break.
    if (lines.size() < 6 || lines[0] != kMagic || !lines.back().isEmpty()
        || !stampFits(QString::fromUtf8(lines[1]), audioFile, carried))
        return std::nullopt;
    const QList<QByteArray> sizes = lines[2].split(' ');
    bool ok = sizes.size() == 3;
    WordTimings timings;
    bool rateOk = false;
    bool framesOk = false;
    bool countOk = false;
    if (ok) {
        timings.sampleRate = sizes[0].toInt(&rateOk);
        timings.totalFrames = sizes[1].toULongLong(&framesOk);
    }
    const qulonglong count = ok ? sizes[2].toULongLong(&countOk) : 0;
    // Example: 3 words give 9 elements (5 header lines, 3 words, the empty tail), and 9 − 6 = 3
    // must equal the stored count.
    if (!ok || !rateOk || !framesOk || !countOk || timings.sampleRate <= 0 || count != qulonglong(lines.size() - 6))
        return std::nullopt;
    timings.language = QString::fromUtf8(lines[3]);
    timings.voice = QString::fromUtf8(lines[4]);
    // The count is already checked against the line count, so the reserve stays within what the
    // file holds.
    timings.words.reserve(size_t(count));
    // The loop stops before the empty final element.
    for (qsizetype i = 5; i < lines.size() - 1; ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        bool posOk = false;
        bool lenOk = false;
        bool frameOk = false;
        if (fields.size() != 3)
            return std::nullopt;
        TimedWord word {fields[0].toInt(&posOk), fields[1].toInt(&lenOk), fields[2].toULongLong(&frameOk)};
        // Negative positions or lengths are rejected; frames are unsigned and cannot be negative.
        if (!posOk || !lenOk || !frameOk || word.pos < 0 || word.len < 0)
            return std::nullopt;
        timings.words.push_back(word);
    }
    return timings;
}

} // namespace

bool WordTimings::write(const QString& audioFile) const
{
    // Writing needs the audio file to exist, since its current stamp goes into the file.
    const std::optional<FileStamp> stamp = FileStamp::of(audioFile);
    if (!stamp)
        return false;
    const QString identity = stamp->identity();
    QByteArray bytes;
    bytes.reserve(qsizetype(words.size()) * 20 + 200);
    bytes += kMagic;
    bytes += '\n' + identity.toUtf8() + '\n';
    bytes += QByteArray::number(sampleRate) + ' ' + QByteArray::number(totalFrames) + ' '
        + QByteArray::number(qulonglong(words.size())) + '\n';
    // Line breaks in names are flattened, which keeps the line count the reader expects.
    bytes += oneLine(language).toUtf8() + '\n' + oneLine(voice).toUtf8() + '\n';
    for (const TimedWord& word : words)
        bytes += QByteArray::number(word.pos) + ' ' + QByteArray::number(word.len) + ' '
            + QByteArray::number(word.frame) + '\n';
    return saveFileAtomically(AudioCompanionFiles::wordTimings(audioFile), bytes);
}

std::optional<WordTimings> WordTimings::read(const QString& audioFile)
{
    return readStamped(audioFile, false);
}

std::optional<WordTimings> WordTimings::readCarried(const QString& audioFile)
{
    return readStamped(audioFile, true);
}

void WordTimings::coverEveryWord(const QString& text, std::vector<TimedWord>& words)
{
    const auto fits = [&text](const TimedWord& word) {
        return word.pos >= 0 && word.len > 0 && qsizetype(word.pos) + word.len <= text.size();
    };
    std::vector<size_t> order(words.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Events that are empty or reach outside the text are left as they are and take no part in the
    // widening.
    std::erase_if(order, [&](size_t i) { return !fits(words[i]); });
    // The sort is stable, so events with equal starts keep their spoken order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return words[a].pos < words[b].pos; });
    qint32 previousEnd = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        TimedWord& word = words[order[k]];
        const qint32 end = word.pos + word.len;
        // One event may name a range holding others (a replacement and what it replaced).
        if (word.pos < previousEnd) {
            // A range nested in an earlier one is left untouched, but it can still push the
            // covered end further.
            previousEnd = std::max(previousEnd, end);
            continue;
        }
        // The widening is bounded by the next event's start, or by the text's end for the last
        // event.
        const qint32 nextStart = k + 1 < order.size() ? words[order[k + 1]].pos : qint32(text.size());
        const qint32 start = coveredWordStart(text, previousEnd, word.pos);
        const qint32 coveredEnd = coveredWordEnd(text, end, nextStart);
        // Only the position and length change; the frame and the vector order stay.
        word.pos = start;
        word.len = coveredEnd - start;
        previousEnd = coveredEnd;
    }
}
