/*
 * Renders chapters of a library book into audio by running this same program's speak-file command
 * in child processes, several at once. The statistics each child prints are stored in its chapter.
 * run parses the options, picks the chapters, optionally drops the up-to-date ones and calls
 * renderChapters, which the export preparation also calls; the caller saves the library
 * afterwards. renderChapters first checks each chapter and turns it into a task holding the
 * child's arguments. An event loop then drains the task queue, starting a new child whenever one
 * ends.
 */
#include "cli/commands/RenderCommand.h"

#include "audio/AudioTags.h"
#include "base/RegularFile.h"
#include "cli/commands/SpeechCommandLine.h"
#include "cli/commands/SubtitleOption.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryCommandLine.h"
#include "cli/common/LibraryOptions.h"
#include "library/Document.h"
#include "library/RenderStatistics.h"
#include "library/TextFileCodec.h"
#include "render/RenderFingerprint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>

#include <deque>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// One chapter waiting for a child process: its index in the book, its display name as N "title"
// for progress and failure lines, and the child's command line.
struct Task
{
    int chapter = -1;
    QString title;
    QStringList arguments; // of the worker's speak-file
};

// Index of a book or chapter as "list" prints it, or -1.
int parseIndex(const QString& text, int count)
{
    // toInt fails on text such as "2a" or an empty text, giving -1. With 3 chapters, "3" is out of
    // range and also gives -1.
    bool ok = false;
    const int index = text.toInt(&ok);
    return ok && index >= 0 && index < count ? index : -1;
}

// Why a chapter cannot be rendered, or an empty text.
QString problem(const Chapter& chapter, const PronunciationRules& rules)
{
    if (chapter.ch_output_file.isEmpty())
        return u"it has no audio file name"_s;
    if (chapter.ch_input_txt.isEmpty())
        return u"it has no text file name"_s;
    if (!QFileInfo(chapter.ch_input_txt).isFile())
        return u"its text file "_s + chapter.ch_input_txt + u" is missing"_s;
    // Rules that grow the text too far are named here, where their files are
    // known; a worker only has the joined list.
    QString reason;
    // With no rules, the text file is not read here at all. `reason` goes to both the read and the
    // rules, so whatever either reports is returned; the rewritten text itself is thrown away.
    if (!rules.isEmpty()) {
        const std::optional<QByteArray> bytes = RegularFile::read(chapter.ch_input_txt, kMaxTextFileBytes, &reason);
        if (bytes)
            rules.apply(decodeEditorText(*bytes), &reason);
    }
    return reason;
}

// Reads the statistics that a speak-file child prints with --stats. Only the first line starting
// with "STATS " counts. It must hold exactly seven space-separated fields, in the order speak-file
// prints them; otherwise there are no statistics and the chapter counts as failed.
std::optional<RenderStatistics> parseStats(const QByteArray& output)
{
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("STATS "))
            continue;
        // mid(6) drops "STATS ". Splitting on single spaces means a doubled space adds an empty
        // field, so the count becomes eight and is refused.
        const QList<QByteArray> fields = line.mid(6).trimmed().split(' ');
        if (fields.size() != 7)
            return std::nullopt;
        RenderStatistics stats;
        qint32* targets[] = {&stats.sz_txt, &stats.sz_wav, &stats.wav_start, &stats.wav_end, &stats.sz_mp3,
            &stats.mp3_start, &stats.mp3_end};
        for (int i = 0; i < 7; ++i)
            *targets[i] = fields[i].toInt();
        return stats;
    }
    return std::nullopt;
}

} // namespace

QStringList RenderCommand::renderChapters(Book& book, const std::vector<int>& chapters, int jobs, QTextStream& err,
    const PronunciationRules& rules, const QStringList& subtitles)
{
    // The pronunciation rules reach every worker in one file.
    QTemporaryFile lexicon(QDir::tempPath() + u"/quillomat-rules-XXXXXX.tsv"_s);
    // With no rules, no file is made and no --lexicon is passed. The file lives until this
    // function returns, which is after every child has ended.
    if (!rules.isEmpty() && (!lexicon.open() || lexicon.write(rules.toTsv()) < 0 || !lexicon.flush())) {
        err << QCoreApplication::translate(
            "RenderCommand", "The pronunciation rules could not be handed to the workers: %1")
                   .arg(lexicon.errorString())
            << '\n';
        // When the rules cannot be written, no chapter is tried and every requested chapter is
        // returned as failed.
        QStringList all;
        for (const int index : chapters)
            all << u"%1 \"%2\""_s.arg(index).arg(book.chapters[size_t(index)].ch_title);
        return all;
    }
    QStringList failed;
    std::deque<Task> tasks;
    for (const int index : chapters) {
        const Chapter& chapter = book.chapters[size_t(index)];
        const QString name = u"%1 \"%2\""_s.arg(index).arg(chapter.ch_title);
        // A chapter with a problem fails here, before any process starts, and is never queued.
        const QString reason = problem(chapter, rules);
        if (!reason.isEmpty()) {
            err << QCoreApplication::translate("RenderCommand", "chapter %1 skipped: %2").arg(name, reason) << '\n';
            failed << name;
            continue;
        }
        const VoiceSettings voice = chapter.voiceSettings();
        Task task;
        task.chapter = index;
        task.title = name;
        task.arguments = {u"speak-file"_s, chapter.ch_input_txt, u"--out"_s, chapter.ch_output_file, u"--format"_s,
            voice.format == OutputFormat::Mp3 ? u"mp3"_s : u"wav"_s, u"--quality"_s, voice.qualityText(), u"--speed"_s,
            voice.speedText(), u"--volume"_s, voice.volumeText(), u"--stats"_s};
        if (!voice.voiceName.isEmpty())
            task.arguments << u"--voice"_s << voice.voiceName;
        if (!rules.isEmpty())
            task.arguments << u"--lexicon"_s << lexicon.fileName();
        // The chapter's title, album, artist and track tags, in the form speak-file parses.
        task.arguments << SpeechCommandLine::tagArguments(AudioTags::forChapter(book, index));
        if (!subtitles.isEmpty())
            task.arguments << u"--subtitles"_s << subtitles.join(u',');
        tasks.push_back(task);
    }

    // Up to `jobs` worker processes at once; the event loop waits for them.
    const int total = int(tasks.size());
    // With nothing left to run, the skipped chapters are the whole result and no event loop is
    // entered.
    if (total == 0)
        return failed;
    int finished = 0;
    // Each running child maps to its task and to the clock reading, in ms, at its start. Whichever
    // handler finishes a child removes it from here, so each child is counted once.
    std::map<QProcess*, std::pair<Task, qint64>> running;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // Declared before it is assigned, so the handlers inside it can call it again to refill free
    // slots.
    std::function<void()> startMore;
    startMore = [&] {
        // Starts children until `jobs` are running or the queue is empty. With jobs 4 and 10
        // tasks, 4 start now and each one that ends starts the next.
        while (int(running.size()) < jobs && !tasks.empty()) {
            Task task = tasks.front();
            tasks.pop_front();
            auto* process = new QProcess;
            // The child is this program again, running the task's speak-file command. Its input is
            // the null device, so it never waits on the terminal.
            process->setProgram(QCoreApplication::applicationFilePath());
            process->setArguments(task.arguments);
            process->setStandardInputFile(QProcess::nullDevice());
            QObject::connect(process, &QProcess::finished, &loop, [&, process] {
                auto [done, started] = running.at(process);
                running.erase(process);
                ++finished;
                // The time of this chapter alone: started at 1500 ms and ended at 4200 ms gives
                // 2.7 s.
                const double seconds = double(clock.elapsed() - started) / 1000.0;
                const std::optional<RenderStatistics> stats = parseStats(process->readAllStandardOutput());
                const QString messages = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                // A chapter succeeds only with a normal exit, exit code 0 and a statistics line. A
                // crash or a missing line counts as a failure, with the child's error output
                // appended.
                if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 && stats) {
                    stats->storeInChapter(book.chapters[size_t(done.chapter)]);
                    err << QCoreApplication::translate("RenderCommand", "[%1/%2] chapter %3 done in %4 s")
                               .arg(QString::number(finished), QString::number(total), done.title,
                                   QString::number(seconds, 'f', 1))
                        << '\n';
                } else {
                    failed << done.title;
                    err << QCoreApplication::translate("RenderCommand", "[%1/%2] chapter %3 failed")
                               .arg(QString::number(finished), QString::number(total), done.title)
                        << (messages.isEmpty() ? QString() : u": "_s + messages) << '\n';
                }
                err.flush();
                // deleteLater, not delete, because the process is the sender of the signal being
                // handled. Its output was read above, before it goes.
                process->deleteLater();
                startMore();
                // The handler that runs with no child left and an empty queue ends the loop.
                if (running.empty() && tasks.empty())
                    loop.quit();
            });
            QObject::connect(process, &QProcess::errorOccurred, &loop, [&, process](QProcess::ProcessError error) {
                // Other errors are followed by finished, which is handled above. A child that
                // never started emits no finished, so it is counted and freed here.
                if (error != QProcess::FailedToStart)
                    return;
                auto [done, started] = running.at(process);
                Q_UNUSED(started);
                running.erase(process);
                ++finished;
                failed << done.title;
                err << QCoreApplication::translate("RenderCommand", "chapter %1 failed: %2")
                           .arg(done.title, process->errorString())
                    << '\n';
                process->deleteLater();
                startMore();
                if (running.empty() && tasks.empty())
                    loop.quit();
            });
            // Entered in `running` before start, so a handler reached during start already finds
            // it.
            running.emplace(process, std::make_pair(task, clock.elapsed()));
            process->start();
        }
    };
    startMore();
    // Entered only while a child is still running; if the handlers have already emptied `running`,
    // nothing would ever quit the loop.
    if (!running.empty())
        loop.exec();
    return failed;
}

int RenderCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption jobsOption(
        u"jobs"_s, QCoreApplication::translate("RenderCommand", "Chapters rendered at once."), u"n"_s);
    const LibraryOptions libraryOptions;
    const QCommandLineOption changedOption(u"changed-only"_s,
        QCoreApplication::translate("RenderCommand", "Skip the chapters whose audio is up to date."));
    const QCommandLineOption subtitlesOption = SubtitleOption::make(
        QCoreApplication::translate("RenderCommand", "Subtitle files to write beside each audio file: srt, vtt, lrc."));
    parser.addOptions({jobsOption, changedOption, subtitlesOption});
    libraryOptions.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        err << QCoreApplication::translate("RenderCommand",
            "Usage: quillomat-cli render BOOK [CHAPTER...] [--changed-only] [--subtitles srt,vtt,lrc] "
            "[--jobs N] [--library FILE] [--conf FILE]")
            << '\n';
        return 1;
    }
    const std::optional<QStringList> subtitleFormats = SubtitleOption::read(parser, subtitlesOption, err);
    if (!subtitleFormats)
        return 1;
    const QStringList& subtitles = *subtitleFormats;
    // By default there is one child per CPU thread that Qt reports; an explicit --jobs must be 1
    // to 64.
    int jobs = QThread::idealThreadCount();
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 64) {
            err << QCoreApplication::translate("RenderCommand", "--jobs must be a whole number from 1 to 64.") << '\n';
            return 1;
        }
    }

    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    Library& library = doc.library();
    const int bookIndex = opened.findBook(positional.front());
    if (bookIndex < 0)
        return 1;
    Book& book = library.books[size_t(bookIndex)];
    std::vector<int> chapters;
    // Chapter arguments are indexes as list prints them, and one bad index stops the command
    // before anything is rendered. With no chapter arguments, every chapter is taken.
    for (const QString& text : positional.mid(1)) {
        const int index = parseIndex(text, int(book.chapters.size()));
        if (index < 0) {
            err << QCoreApplication::translate("RenderCommand", "Book %1 has no chapter %2.")
                       .arg(QString::number(bookIndex), text)
                << '\n';
            return 1;
        }
        chapters.push_back(index);
    }
    if (chapters.empty()) {
        for (int c = 0; c < int(book.chapters.size()); ++c)
            chapters.push_back(c);
    }

    // The book's and the global pronunciation rules, checked before anything is spoken.
    const std::optional<PronunciationRules> rules = opened.rulesFor(book);
    if (!rules)
        return 1;
    // Whether a chapter is up to date depends on the rules and the subtitle formats, so both are
    // known before this check.
    if (parser.isSet(changedOption)) {
        std::vector<int> changed;
        for (const int index : chapters) {
            const Chapter& chapter = book.chapters[size_t(index)];
            if (RenderFingerprint::isUpToDate(chapter, *rules, subtitles))
                err << QCoreApplication::translate("RenderCommand", "chapter %1 \"%2\" is up to date, skipped")
                           .arg(QString::number(index), chapter.ch_title)
                    << '\n';
            else
                changed.push_back(index);
        }
        // Saying nothing would look as if nothing had been looked at.
        if (changed.empty() && !chapters.empty())
            out << QCoreApplication::translate("RenderCommand", "All chapters' audio is up to date.") << '\n';
        // From here on only the changed chapters count, so total is 0 when all were up to date,
        // and "Rendered 0 chapter(s)" follows.
        chapters = changed;
    }
    const QStringList failed = renderChapters(book, chapters, jobs, err, *rules, subtitles);
    const int total = int(chapters.size());
    // The library is saved whenever something was attempted, even with failures, so the chapters
    // that rendered keep their statistics. Nothing to render means no save.
    if (total > 0 && !doc.writeDataFile()) {
        err << QCoreApplication::translate("RenderCommand", "The library data file could not be saved.") << '\n';
        return 1;
    }
    if (!failed.isEmpty()) {
        err << QCoreApplication::translate("RenderCommand", "Failed: %1").arg(failed.join(u", "_s)) << '\n';
        return 1;
    }
    out << QCoreApplication::translate("RenderCommand", "Rendered %1 chapter(s) of book %2.")
               .arg(QString::number(total), QString::number(bookIndex))
        << '\n';
    return 0;
}
