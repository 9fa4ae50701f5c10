#include "importweb/ImportWebCommand.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

// The web import of quillomat-cli, which runs this program for it: the
// embedded browser it needs takes a tenth of a second to load, which every
// other command of quillomat-cli (a farm's render tasks among them) is spared.
// The browser needs a widget application; it draws on the offscreen platform,
// so no display is needed.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser's report on its graphics set-up says nothing to the user of a command line.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The same names as quillomat-cli: the same profile and library.
    QCoreApplication::setOrganizationName(u"Velmoro"_s);
    QCoreApplication::setApplicationName(u"quillomat-cli"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return ImportWebCommand::run(QCoreApplication::arguments().mid(1), out, err);
}
