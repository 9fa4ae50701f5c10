/*
 * Implements "export-audiobook". run checks everything it can before opening the library: the
 * parsed options, --jobs (defaulting to the processor count), --bitrate (defaulting to the
 * configured setting), the cover file and the output folder. It then opens the library, finds the
 * book, loads its pronunciation rules, and renders every stale chapter through
 * ExportRunner::renderFirst. Only then does it build AudiobookParams and run AudiobookExporter
 * through ExportRunner::exportBook. The exit status is 0 after an export, 130 when cancelled and 1
 * otherwise.
 */
#include "cli/commands/ExportAudiobookCommand.h"

#include "cli/commands/ExportRunner.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryOptions.h"

#include "export/AudiobookExporter.h"
#include "library/BookCover.h"
#include "library/Document.h"
#include "render/RenderFingerprint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Rounds to whole seconds and formats them as H:MM:SS, with the hours unpadded. For example,
// 3725.6 becomes 3726, which is "1:02:06".
QString clock(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    return u"%1:%2:%3"_s.arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar(u'0')).arg(whole % 60, 2, 10, QChar(u'0'));
}

} // namespace

bool ExportAudiobookCommand::isExportCommand(const QString& command)
{
    return command == u"export-audiobook"_s;
}

QString ExportAudiobookCommand::usage()
{
    return QCoreApplication::translate("ExportAudiobookCommand",
        "Audiobook:\n"
        "  export-audiobook BOOK --out FILE.m4b [--cover IMAGE] [--jobs N] [--bitrate KBPS]\n"
        "                                         render the chapters whose audio is missing or out of\n"
        "                                         date, encode to AAC the chapters whose audio changed\n"
        "                                         since the last export (kept as \"<audio file>.m4a\"),\n"
        "                                         then join all chapters into one M4B with a chapter\n"
        "                                         mark per chapter and the book's title, author and cover.\n"
        "                                         --jobs: chapters rendered and encoded at once (default:\n"
        "                                         one per processor core); --bitrate: AAC kb/s for mono\n"
        "                                         speech, 24 to 256 (default: the setting BITRATE in\n"
        "                                         section AUDIOBOOK, else 64; a stereo book gets 1.5 times)\n");
}

int ExportAudiobookCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(
        u"out"_s, QCoreApplication::translate("ExportAudiobookCommand", "The M4B file to write."), u"file"_s);
    const QCommandLineOption coverOption(
        u"cover"_s, QCoreApplication::translate("ExportAudiobookCommand", "Cover picture (JPEG or PNG)."), u"image"_s);
    const QCommandLineOption jobsOption(u"jobs"_s,
        QCoreApplication::translate("ExportAudiobookCommand", "Chapters rendered and encoded at once."), u"n"_s);
    const QCommandLineOption bitrateOption(u"bitrate"_s,
        QCoreApplication::translate("ExportAudiobookCommand", "AAC bitrate for mono speech, in kb/s."), u"kbps"_s);
    // Adds the shared library-selection options to the same parser and later turns them into
    // DocumentPaths.
    const LibraryOptions libraryOptions;
    parser.addOptions({outOption, coverOption, jobsOption, bitrateOption});
    libraryOptions.addTo(parser);
    // QCommandLineParser treats the first element as the program name, so the command's own name
    // is skipped.
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    // The single positional argument is the book, and --out is required with a non-empty value.
    if (positional.size() != 1 || !parser.isSet(outOption) || parser.value(outOption).isEmpty()) {
        err << QCoreApplication::translate("ExportAudiobookCommand",
            "Usage: quillomat-cli export-audiobook BOOK --out FILE.m4b [--cover IMAGE] [--jobs N] [--bitrate KBPS]")
            << '\n';
        return 1;
    }
    int jobs = QThread::idealThreadCount();
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        // An explicit --jobs must lie from 1 to 64; the default is taken as the processor count
        // gives it.
        if (!ok || jobs < 1 || jobs > 64) {
            err << QCoreApplication::translate("ExportAudiobookCommand", "--jobs must be a whole number from 1 to 64.")
                << '\n';
            return 1;
        }
    }
    // The configured bitrate is the default; only an explicit --bitrate is range-checked against
    // kMinBitrate..kMaxBitrate.
    int bitrate = AudiobookExporter::bitrateSetting();
    if (parser.isSet(bitrateOption)) {
        bool ok = false;
        bitrate = parser.value(bitrateOption).toInt(&ok);
        if (!ok || bitrate < AudiobookExporter::kMinBitrate || bitrate > AudiobookExporter::kMaxBitrate) {
            err << QCoreApplication::translate(
                "ExportAudiobookCommand", "--bitrate must be a whole number from %1 to %2.")
                       .arg(AudiobookExporter::kMinBitrate)
                       .arg(AudiobookExporter::kMaxBitrate)
                << '\n';
            return 1;
        }
    }
    // An empty cover means none was given; a given cover must be an existing file.
    const QString cover
        = parser.isSet(coverOption) ? QFileInfo(parser.value(coverOption)).absoluteFilePath() : QString();
    if (!cover.isEmpty() && !QFileInfo(cover).isFile()) {
        err << QCoreApplication::translate("ExportAudiobookCommand", "The cover picture %1 does not exist.").arg(cover)
            << '\n';
        return 1;
    }
    // Only the parent folder must exist; the file itself is created by the export.
    const QString outPath = QFileInfo(parser.value(outOption)).absoluteFilePath();
    if (!QFileInfo(QFileInfo(outPath).absolutePath()).isDir()) {
        err << QCoreApplication::translate("ExportAudiobookCommand", "The folder of %1 does not exist.").arg(outPath)
            << '\n';
        return 1;
    }

    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    const int bookIndex = opened.findBook(positional.front());
    // A negative index means no book matched; nothing is printed here.
    if (bookIndex < 0)
        return 1;
    Book& book = doc.library().books[size_t(bookIndex)];
    // An empty book is refused before any rendering.
    if (book.chapters.empty()) {
        err << QCoreApplication::translate("ExportAudiobookCommand", "Book %1 has no chapters.").arg(bookIndex) << '\n';
        return 1;
    }

    const std::optional<PronunciationRules> rules = opened.rulesFor(book);
    if (!rules)
        return 1;
    // The audio first: every chapter whose audio is missing or out of date.
    const auto stale = [&rules](const Chapter& chapter) {
        // `rules` is captured by reference and stays alive until renderFirst returns.
        return !RenderFingerprint::isUpToDate(chapter, *rules);
    };
    if (!ExportRunner::renderFirst(doc, book, stale, *rules, jobs,
            QCoreApplication::translate("ExportAudiobookCommand", "No audiobook was made."), err))
        return 1;

    AudiobookParams params = AudiobookExporter::paramsFor(book);
    // Makes this book current with no chapter (-1) before doc.bookFolder() is read for the cover
    // search.
    doc.setCurrent(bookIndex, -1);
    // An explicit --cover wins; otherwise BookCover::find searches the book folder.
    params.coverImage = cover.isEmpty() ? BookCover::find(doc.bookFolder(), book) : cover;
    params.outFile = outPath;
    params.jobs = jobs;
    params.bitrate = bitrate;
    const AudiobookResult result = ExportRunner::exportBook<AudiobookExporter>(params, err);
    switch (result.outcome) {
    case AudiobookResult::Outcome::Exported:
        break;
    case AudiobookResult::Outcome::Cancelled:
        err << QCoreApplication::translate("ExportAudiobookCommand", "Cancelled; no audiobook was written.") << '\n';
        // The same 130 status as an interrupted shell command.
        return 130;
    case AudiobookResult::Outcome::ToolMissing:
    case AudiobookResult::Outcome::Failed:
        err << result.message << '\n';
        return 1;
    }
    // Unchanged chapters are the rest of the book; for example, 12 chapters with 3 encoded prints
    // "3 … 9 unchanged".
    err << QCoreApplication::translate(
        "ExportAudiobookCommand", "AAC: %1 chapter(s) encoded, %2 unchanged since the last export.")
               .arg(result.encoded)
               .arg(int(params.chapters.size()) - result.encoded)
        << '\n';
    // Only this summary goes to `out`; every other message goes to `err`.
    out << QCoreApplication::translate("ExportAudiobookCommand", "Exported book %1 to %2 (%3 chapters, %4).")
               .arg(QString::number(bookIndex), QDir::toNativeSeparators(outPath),
                   QString::number(params.chapters.size()), clock(result.duration))
        << '\n';
    return 0;
}
