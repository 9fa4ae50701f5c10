#include "ui/Application.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // The embedded browser needs shared GL contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(u"Velmoro"_s);
    QApplication::setApplicationName(u"Quillomat"_s);
    QApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));
    QApplication::setDesktopFileName(u"quillomat"_s);

    Application app;
    if (!app.startUp())
        return 1;
    return app.shutDown(QApplication::exec());
}
