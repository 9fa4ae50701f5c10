/*
 * Sets the organization and application names, which QSettings uses to find the profile, and the
 * version. Then QCommandLineParser handles --help and --version, which exit the process; otherwise
 * main returns 0.
 */
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Headless companion of the desktop program.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(u"Velmoro"_s);
    QCoreApplication::setApplicationName(u"quillomat-cli"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Quillomat command-line tool: turns written text into spoken audio books."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
    return 0;
}
