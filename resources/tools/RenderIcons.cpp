// Build-time tool: renders the application's SVG icon into the PNG sizes of the
// hicolor icon theme, for desktops and software centres that do not scale SVG
// icons themselves. It draws with Qt's SVG renderer, the one the program uses
// for its own icons, so the PNGs look like the icon the program shows.
//
// Usage: render-icons ICON.svg OUTPUT_FOLDER NAME SIZE...
// writes OUTPUT_FOLDER/<SIZE>x<SIZE>/apps/NAME.png for every SIZE.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // Drawing into an image needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 5) {
        err << "Usage: render-icons ICON.svg OUTPUT_FOLDER NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        err << "Not a valid SVG image: " << arguments.at(1) << '\n';
        return 1;
    }
    for (const QString& sizeText : arguments.mid(4)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            err << "Not an icon size: " << sizeText << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString folder = u"%1/%2x%2/apps"_s.arg(arguments.at(2)).arg(size);
        const QString path = u"%1/%2.png"_s.arg(folder, arguments.at(3));
        if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
            err << "Could not write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
