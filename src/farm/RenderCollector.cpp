#include "farm/RenderCollector.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"
#include "farm/RenderWorkFolder.h"
#include "library/AudioCompanionFiles.h"
#include "library/Book.h"
#include "library/PronunciationRules.h"
#include "render/RenderFingerprint.h"
#include "render/RenderTempFile.h"
#include "render/SubtitleWriter.h"
#include "render/WordTimings.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMaxSubtitleBytes = 64LL * 1024 * 1024;

enum class Kind { Missing, Directory, File, Other };

// What `path` itself is; a symbolic link is neither folder nor file of ours.
Kind kindOf(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISDIR(info.st_mode))
        return Kind::Directory;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

// Copies `from` into `to` and puts it on disk: for a work folder on another file system.
bool copyDurably(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        ok = got > 0;
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            ok = put > 0;
            done += put;
        }
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    return ok;
}

// Puts the audio file `from` in the place of `to` as a local render does: it
// goes whole beside `to` first, then replaces it in one step.
bool placeAudio(const QString& from, const QString& to, bool mp3)
{
    RenderTempFile temp(to);
    if (!temp.isValid())
        return false;
    const QString staging = mp3 ? temp.mp3Path() : temp.wavPath();
    const QByteArray source = QFile::encodeName(from);
    bool moved = ::rename(source.constData(), QFile::encodeName(staging).constData()) == 0;
    const bool copied = !moved && errno == EXDEV && copyDurably(from, staging);
    if (!moved && !copied)
        return false;
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(to).constData()) != 0) {
        // The result stays where it was, for the next run.
        if (moved)
            ::rename(QFile::encodeName(staging).constData(), source.constData());
        return false;
    }
    if (copied)
        QFile::remove(from);
    return true;
}

// The subtitles of `task` beside `audioFile`, from `resultAudio`'s; the other formats go, as a render does.
bool placeSubtitles(const RenderTask& task, const QString& resultAudio, const QString& audioFile)
{
    for (const QString& extension : SubtitleWriter::formats()) {
        const QString target = AudioCompanionFiles::subtitle(audioFile, extension);
        if (!task.subtitles.contains(extension)) {
            QFile::remove(target);
            continue;
        }
        const QString source = AudioCompanionFiles::subtitle(resultAudio, extension);
        const std::optional<QByteArray> content
            = kindOf(source) == Kind::File ? RegularFile::read(source, kMaxSubtitleBytes, nullptr) : std::nullopt;
        if (!content || !saveFileAtomically(target, *content))
            return false;
    }
    return true;
}

// The word times the task kept beside `resultAudio`, if they are whole, made
// with that very audio (as carried here) and at the rate planned; a result of
// an older version, or a damaged one, has none.
std::optional<WordTimings> resultWordTimings(const QString& resultAudio, const RenderSettings& settings)
{
    if (kindOf(AudioCompanionFiles::wordTimings(resultAudio)) != Kind::File)
        return std::nullopt;
    std::optional<WordTimings> timings = WordTimings::readCarried(resultAudio);
    if (!timings || timings->sampleRate != settings.sampleRate)
        return std::nullopt;
    return timings;
}

// Stamps `timings` for the placed `audioFile`; without them, older ones go,
// as they belong to the audio just replaced.
void placeWordTimings(const std::optional<WordTimings>& timings, const QString& audioFile)
{
    if (!timings || !timings->write(audioFile))
        QFile::remove(AudioCompanionFiles::wordTimings(audioFile));
}

enum class Step { Collected, AlreadyCollected, Missing, Refused };

// The chapter as it is now, compared with what `task` planned.
bool isPlanned(const Book& book, const RenderTask& task, const QByteArray& fingerprint, const PronunciationRules& rules,
    RenderSettings& settings)
{
    if (task.chapter >= int(book.chapters.size()))
        return false;
    const Chapter& chapter = book.chapters[size_t(task.chapter)];
    if (!RenderFingerprint::settingsFor(chapter, settings))
        return false;
    settings.rules = RenderFingerprint::rulesFor(rules, settings.text);
    return RenderFingerprint::key(settings) == fingerprint && task.fingerprint == fingerprint
        && AudioTags::forChapter(book, task.chapter) == task.tags;
}

Step collectOne(const RenderWorkFolder& work, int index, const RenderPlan::Entry& entry, Book& book,
    const PronunciationRules& rules, QString& message)
{
    const QString chapterName = QString::number(entry.chapter);
    const QString resultFolder = work.resultPath(index);
    const Kind folderKind = kindOf(resultFolder);
    if (folderKind == Kind::Missing) {
        message = RenderCollector::tr("Chapter %1: no result").arg(chapterName);
        return Step::Missing;
    }
    QString error;
    const std::optional<RenderTask> task = work.readTask(index, nullptr, &error);
    if (!task || task->chapter != entry.chapter) {
        message = RenderCollector::tr("Chapter %1: %2")
                      .arg(chapterName, task ? RenderCollector::tr("the task is not the one the plan lists") : error);
        return Step::Refused;
    }
    RenderSettings settings;
    if (!isPlanned(book, *task, entry.fingerprint, rules, settings)) {
        message = RenderCollector::tr("chapter %1 changed since the plan").arg(chapterName);
        return Step::Refused;
    }
    Chapter& chapter = book.chapters[size_t(entry.chapter)];
    const std::optional<RenderResult> result = work.readResult(index, &error);
    const QString audio = resultFolder + u'/' + RenderWorkFolder::audioName(task->mp3);
    const Kind audioKind = kindOf(audio);
    const auto damaged = [&](const QString& why) {
        message
            = RenderCollector::tr("Chapter %1: the result in %2 is damaged: %3").arg(chapterName, resultFolder, why);
        return Step::Refused;
    };
    if (folderKind != Kind::Directory)
        return damaged(RenderCollector::tr("it is not a folder"));
    if (!result)
        return damaged(error);
    if (result->fingerprint != entry.fingerprint)
        return damaged(RenderCollector::tr("it was made for another plan"));
    // Collected by an earlier run: the chapter may have been rendered again
    // since, so nothing of it changes.
    if (audioKind == Kind::Missing && RenderFingerprint::isUpToDate(chapter, rules, task->subtitles))
        return Step::AlreadyCollected;
    const QString record = AudioCompanionFiles::renderRecord(audio);
    if (audioKind != Kind::File || kindOf(record) != Kind::File
        || !RenderFingerprint::describes(record, audio, settings))
        return damaged(RenderCollector::tr("its audio is missing or not the one it records"));

    // Read while the audio is still the result's: their stamp names that file.
    const std::optional<WordTimings> timings = resultWordTimings(audio, settings);
    if (!placeAudio(audio, chapter.ch_output_file, task->mp3)) {
        message = RenderCollector::tr("Chapter %1: the audio cannot be put in place as %2")
                      .arg(chapterName, chapter.ch_output_file);
        return Step::Refused;
    }
    placeWordTimings(timings, chapter.ch_output_file);
    // The record goes last: until it is there the audio counts as out of date.
    if (!placeSubtitles(*task, audio, chapter.ch_output_file)
        || !RenderFingerprint::adopt(record, chapter.ch_output_file)) {
        RenderFingerprint::forget(chapter.ch_output_file);
        message = RenderCollector::tr("Chapter %1: the subtitles or the record beside %2 cannot be written")
                      .arg(chapterName, chapter.ch_output_file);
        result->stats.storeInChapter(chapter);
        return Step::Refused;
    }
    result->stats.storeInChapter(chapter);
    return Step::Collected;
}

} // namespace

int RenderCollector::findBook(const QString& folder, const std::vector<Book>& books, QString* error)
{
    const std::optional<RenderPlan> plan = RenderWorkFolder(folder).readPlan(error);
    if (!plan)
        return -1;
    for (size_t b = 0; b < books.size(); ++b) {
        if (books[b].bk_title == plan->book)
            return int(b);
    }
    *error = tr("The library has no book \"%1\", which the plan is for.").arg(plan->book);
    return -1;
}

RenderCollector::Summary RenderCollector::collect(const QString& folder, Book& book, const PronunciationRules& rules)
{
    Summary summary;
    const RenderWorkFolder work(folder);
    QString error;
    const std::optional<RenderPlan> plan = work.readPlan(&error);
    if (!plan) {
        summary.messages << error;
        ++summary.refused;
        return summary;
    }
    for (int index = 0; index < int(plan->tasks.size()); ++index) {
        QString message;
        switch (collectOne(work, index, plan->tasks[size_t(index)], book, rules, message)) {
        case Step::Collected:
            ++summary.collected;
            break;
        case Step::AlreadyCollected:
            ++summary.alreadyCollected;
            break;
        case Step::Missing:
            ++summary.missing;
            break;
        case Step::Refused:
            ++summary.refused;
            break;
        }
        if (!message.isEmpty())
            summary.messages << message;
    }
    return summary;
}
