#include "base/ProgramFiles.h"
#include "cli/commands/BookImportCommand.h"
#include "cli/commands/ExportAudiobookCommand.h"
#include "cli/commands/ExportEpubCommand.h"
#include "cli/commands/ImportWebLauncher.h"
#include "cli/commands/SpeechCommandLine.h"
#include "cli/commands/VoiceCommand.h"
#include "cli/common/LibraryCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Prints where the program keeps its files, one "KEY=path" a line, with the
// profile's key names. Resolving a location stores it in the profile, exactly
// as the desktop program does on its first start.
void printProgramFiles()
{
    QTextStream out(stdout);
    out << "SHARED_FILES=" << sharedFilesFolder() << '\n';
    out << "FNAME_HELP=" << helpFilePath() << '\n';
    out << "FNAME_DATA=" << profileDataFilePath() << '\n';
    out << "FNAME_CONF=" << profileConfFilePath() << '\n';
    out << "FNAME_LOG=" << logFilePath() << '\n';
    out << "FNAME_BOOKS=" << defaultBooksFolder() << '\n';
}

QString usage()
{
    return QCoreApplication::translate(
               "CommandLineTool", "Quillomat command-line tool: turns written text into spoken audio books.\n\n")
        + LibraryCommandLine::usage() + u"\n"_s + BookImportCommand::usage() + u"\n"_s + SpeechCommandLine::usage()
        + u"\n"_s + VoiceCommand::usage() + u"\n"_s + ImportWebLauncher::usage() + u"\n"_s
        + ExportAudiobookCommand::usage() + u"\n"_s + ExportEpubCommand::usage();
}

} // namespace

// Headless companion of the desktop program.
int main(int argc, char* argv[])
{
    // Before anything else: the web import's helper starts as if run itself.
    if (argc > 1 && ImportWebLauncher::isImportWebCommand(QString::fromLocal8Bit(argv[1])))
        return ImportWebLauncher::exec(argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(u"Velmoro"_s);
    QCoreApplication::setApplicationName(u"quillomat-cli"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));

    // The library commands ("list", "new-book", ...) parse their own arguments.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && LibraryCommandLine::isLibraryCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return LibraryCommandLine::run(arguments, out, err);
    }

    if (!arguments.isEmpty() && BookImportCommand::isBookImportCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return BookImportCommand::run(arguments, out, err);
    }

    if (!arguments.isEmpty() && SpeechCommandLine::isSpeechCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return SpeechCommandLine::run(arguments, out, err);
    }

    if (!arguments.isEmpty() && VoiceCommand::isVoiceCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return VoiceCommand::run(arguments, out, err);
    }

    if (!arguments.isEmpty() && ExportAudiobookCommand::isExportCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return ExportAudiobookCommand::run(arguments, out, err);
    }

    if (!arguments.isEmpty() && ExportEpubCommand::isExportEpubCommand(arguments.front())) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return ExportEpubCommand::run(arguments, out, err);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(usage());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption filesOption(
        u"files"_s, QCoreApplication::translate("CommandLineTool", "Print where the program's files are, then exit."));
    parser.addOption(filesOption);
    parser.process(application);
    if (parser.isSet(filesOption)) {
        printProgramFiles();
        return 0;
    }
    // No command, or one this program does not know: a script must not take it for success.
    QTextStream err(stderr);
    if (!parser.positionalArguments().isEmpty())
        err << QCoreApplication::translate("CommandLineTool", "Unknown command \"%1\".")
                   .arg(parser.positionalArguments().front())
            << "\n\n";
    err << parser.helpText();
    return 2;
}
