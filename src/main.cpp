#include "gui/shell/Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(u"Velmoro"_s);
    QCoreApplication::setApplicationName(u"Quillomat"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));
}

bool asksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Answers --help and --version without opening a window, so that they also
// work without a display (the manual page is made from them at build time).
// Everything else goes to the window system's own options, as before.
[[noreturn]] void answerHelpOrVersion(int& argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("DesktopProgram",
        "Quillomat: turns written text into spoken audio books.\n\n"
        "Starts the desktop program, which keeps a library of books, each an ordered list of\n"
        "chapters, and speaks them with espeak-ng or neural voices into WAV, MP3 or M4B files.\n"
        "quillomat-cli does the same work from a command line."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application); // prints the answer and ends the program
    std::exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksForHelpOrVersion(argc, argv))
        answerHelpOrVersion(argc, argv);

    // The embedded browser needs shared GL contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    nameApplication();
    QApplication::setDesktopFileName(u"io.github.quillomat.Quillomat"_s);

    Application app;
    if (!app.startUp())
        return 1;
    return app.shutDown(QApplication::exec());
}
