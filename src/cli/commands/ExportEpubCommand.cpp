/*
 * Implements "export-epub", which writes a read-along EPUB 3. parse gathers and checks every
 * option into an Options record, printing its own message and returning nullopt on any problem.
 * run then opens the library, finds the book, and renders each chapter that
 * ReadAlongExporter::needsAudio marks. Next it asks the exporter for ReadAlongParams, fills in the
 * cover, output, sync mode and job count, and runs the export through ExportRunner. The steps
 * follow export-audiobook, but with a sync mode instead of a bitrate and the cover always found in
 * the book folder. The exit status is 0, 130 when cancelled and 1 otherwise.
 */
#include "cli/commands/ExportEpubCommand.h"

#include "cli/commands/ExportRunner.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryOptions.h"

#include "export/AudiobookExporter.h"
#include "export/ReadAlongExporter.h"
#include "library/BookCover.h"
#include "library/Document.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// parse fills in every field; jobs stays 0 only in a default-constructed record.
struct Options
{
    QString book;
    QString outPath;
    ReadAlongSync sync = ReadAlongSync::Sentence;
    int jobs = 0;
    DocumentPaths paths;
};

// The options, or the message that says what is wrong with them.
std::optional<Options> parse(const QStringList& arguments, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(u"out"_s, ExportEpubCommand::tr("The EPUB file to write."), u"file"_s);
    const QCommandLineOption syncOption(
        u"sync"_s, ExportEpubCommand::tr("What is lit while heard: sentence or word."), u"unit"_s);
    const QCommandLineOption jobsOption(
        u"jobs"_s, ExportEpubCommand::tr("Chapters rendered and encoded at once."), u"n"_s);
    const LibraryOptions libraryOptions;
    parser.addOptions({outOption, syncOption, jobsOption});
    libraryOptions.addTo(parser);
    // QCommandLineParser treats the first element as the program name, so the command's name is
    // not counted as positional.
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return std::nullopt;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 || !parser.isSet(outOption) || parser.value(outOption).isEmpty()) {
        err << ExportEpubCommand::tr(
            "Usage: quillomat-cli export-epub BOOK --out FILE.epub [--sync sentence|word] [--jobs N]")
            << '\n';
        return std::nullopt;
    }
    Options options;
    options.book = positional.front();
    options.paths = libraryOptions.paths(parser);
    // The value is empty when --sync is unset, so it is checked only when the option was given.
    const QString sync = parser.value(syncOption);
    if (parser.isSet(syncOption) && sync != u"sentence"_s && sync != u"word"_s) {
        err << ExportEpubCommand::tr("--sync must be \"sentence\" or \"word\".") << '\n';
        return std::nullopt;
    }
    // Anything but "word", including an unset option, gives sentence sync.
    options.sync = sync == u"word"_s ? ReadAlongSync::Word : ReadAlongSync::Sentence;
    options.jobs = QThread::idealThreadCount();
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        options.jobs = parser.value(jobsOption).toInt(&ok);
        // An explicit --jobs must lie from 1 to 64; the default is the processor count.
        if (!ok || options.jobs < 1 || options.jobs > 64) {
            err << ExportEpubCommand::tr("--jobs must be a whole number from 1 to 64.") << '\n';
            return std::nullopt;
        }
    }
    // Resolved to an absolute path; only its folder must exist.
    options.outPath = QFileInfo(parser.value(outOption)).absoluteFilePath();
    if (!QFileInfo(QFileInfo(options.outPath).absolutePath()).isDir()) {
        err << ExportEpubCommand::tr("The folder of %1 does not exist.").arg(options.outPath) << '\n';
        return std::nullopt;
    }
    return options;
}

} // namespace

bool ExportEpubCommand::isExportEpubCommand(const QString& command)
{
    return command == u"export-epub"_s;
}

QString ExportEpubCommand::usage()
{
    return tr("Read-along book:\n"
              "  export-epub BOOK --out FILE.epub [--sync sentence|word] [--jobs N]\n"
              "                                         render the chapters whose audio is missing or out of\n"
              "                                         date, then write an EPUB 3 book with the chapters'\n"
              "                                         text and audio whose sentences (--sync sentence, the\n"
              "                                         default) or words (--sync word) are highlighted while\n"
              "                                         they are heard, in any EPUB 3 reader that plays media\n"
              "                                         overlays. WAV chapters go in as AAC (the audiobook's\n"
              "                                         cached encoding), MP3 chapters as they are.\n"
              "                                         --jobs: chapters rendered and encoded at once (default:\n"
              "                                         one per processor core)\n");
}

int ExportEpubCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const std::optional<Options> options = parse(arguments, err);
    if (!options)
        return 1;
    CommandLibrary opened(options->paths, err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    // A negative index means no book matched; nothing is printed here.
    const int bookIndex = opened.findBook(options->book);
    if (bookIndex < 0)
        return 1;
    Book& book = doc.library().books[size_t(bookIndex)];
    if (book.chapters.empty()) {
        err << tr("Book %1 has no chapters.").arg(bookIndex) << '\n';
        return 1;
    }
    const std::optional<PronunciationRules> rules = opened.rulesFor(book);
    if (!rules)
        return 1;
    // The audio first: every chapter whose audio or its word times are missing or out of date.
    const auto stale = [&rules](const Chapter& chapter) {
        return ReadAlongExporter::needsAudio(chapter, *rules);
    };
    if (!ExportRunner::renderFirst(doc, book, stale, *rules, options->jobs, tr("No read-along book was made."), err))
        return 1;

    QString error;
    // paramsFor can refuse the book, and then puts the reason in `error`.
    std::optional<ReadAlongParams> params = ReadAlongExporter::paramsFor(book, &error);
    if (!params) {
        err << error << '\n';
        return 1;
    }
    // Makes this book current with no chapter before doc.bookFolder() is read for the cover.
    doc.setCurrent(bookIndex, -1);
    params->coverImage = BookCover::find(doc.bookFolder(), book);
    params->outFile = options->outPath;
    params->sync = options->sync;
    params->jobs = options->jobs;
    const ReadAlongResult result = ExportRunner::exportBook<ReadAlongExporter>(*params, err);
    switch (result.outcome) {
    case ReadAlongResult::Outcome::Exported:
        break;
    case ReadAlongResult::Outcome::Cancelled:
        err << tr("Cancelled; no read-along book was written.") << '\n';
        // The same 130 status as an interrupted shell command.
        return 130;
    case ReadAlongResult::Outcome::ToolMissing:
    case ReadAlongResult::Outcome::Failed:
        err << result.message << '\n';
        return 1;
    }
    // The duration comes in milliseconds and is formatted by ReadAlongChapter::clock.
    out << tr("Exported book %1 to %2 (%3 chapters, %4).")
               .arg(QString::number(bookIndex), QDir::toNativeSeparators(options->outPath),
                   QString::number(params->chapters.size()), ReadAlongChapter::clock(result.durationMs))
        << '\n';
    return 0;
}
