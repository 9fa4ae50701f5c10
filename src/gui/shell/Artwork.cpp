/*
 * Supplies the program's images from the resource bundle compiled in under :/quillomat/,
 * registering that bundle once on first use. Toolbar and tree icons are looked up by index in
 * fixed name tables, and an index outside a table gives a null icon. The band texture is drawn by
 * tiling an SVG tile over a large image, then recoloured to the palette's button face and cached
 * per face colour.
 */
#include "gui/shell/Artwork.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// Resources of a static library need registering once; this must sit outside
// any namespace.
static bool registerArtResources()
{
    Q_INIT_RESOURCE(MainWindow);
    return true;
}

namespace {

void ensureResources()
{
    // A function-local static is initialised only once, even across threads, so the resource
    // bundle is registered exactly once however many images are asked for.
    static const bool registered = registerArtResources();
    (void)registered;
}

QIcon resourceIcon(const QString& name)
{
    ensureResources();
    return QIcon(u":/quillomat/"_s + name);
}

} // namespace

QIcon toolbarImage(int index)
{
    // The order of these names must match the index list in the header; adding an image also means
    // raising kToolbarImageCount, or the array will not compile or the index check will be off.
    static const char* const names[kToolbarImageCount]
        = {"new-book", "delete-book", "new-chapter", "delete-chapter", "save", "play", "stop", "import-book"};
    if (index < 0 || index >= kToolbarImageCount)
        return {};
    return resourceIcon(u"toolbar/"_s + QLatin1String(names[index]) + u".svg"_s);
}

QIcon treeImage(int index)
{
    static const char* const names[kTreeImageCount]
        = {"house-closed", "house-open", "book-closed", "book-open", "page", "folder-letter", "page-grey"};
    if (index < 0 || index >= kTreeImageCount)
        return {};
    return resourceIcon(u"tree/"_s + QLatin1String(names[index]) + u".svg"_s);
}

QList<QIcon> animationFrames()
{
    QList<QIcon> frames;
    // Four letters give the four frames, and AnimatedIcon cycles through them in this order.
    for (const char* letter : {"q", "u", "i", "l"})
        frames.append(resourceIcon(u"frame/anim-"_s + QLatin1String(letter) + u".svg"_s));
    return frames;
}

QIcon applicationIcon()
{
    return resourceIcon(u"frame/app.svg"_s);
}

QPixmap bandTexture(const QPalette& palette)
{
    // Every band of every window asks for it; it depends only on the face colour.
    static QHash<QRgb, QPixmap> made;
    const QRgb faceColour = palette.color(QPalette::Button).rgb();
    // Palettes with the same button colour share one rendered pixmap, so only the first band of a
    // colour pays for the SVG render and the pixel loop.
    if (const auto found = made.constFind(faceColour); found != made.cend())
        return found.value();
    ensureResources();
    QSvgRenderer renderer(u":/quillomat/frame/band-texture.svg"_s);
    QImage tile(32, 32, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
        QPainter painter(&tile);
        renderer.render(&painter);
    }
    QImage image(640, 125, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.drawTiledPixmap(image.rect(), QPixmap::fromImage(tile));
    }
    // The texture is drawn on a light grey that stands for the button face.
    const QRgb lightGrey = qRgb(192, 192, 192);
    const QRgb face = palette.color(QPalette::Button).rgb();
    const QRgb faceDark = palette.color(QPalette::Button).darker(108).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Every pixel that exactly matches the light grey (alpha ignored) becomes the face colour,
        // and every other pixel becomes the face darkened by darker(108), which divides its
        // brightness by 1.08.
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFFu) == (lightGrey & 0xFFFFFFu) ? face : faceDark;
    }
    const QPixmap texture = QPixmap::fromImage(image);
    made.insert(faceColour, texture);
    return texture;
}
