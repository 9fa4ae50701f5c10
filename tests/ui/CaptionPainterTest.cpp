/*
 * Checks the painted caption of a frameless main window. Its painter draws the title bar into
 * cached images, reports the caption and text rectangles and maps points to caption parts for the
 * buttons and the double click. Tests either grab the shown window and sample one pixel of the
 * caption fill, or draw a caption straight into a QImage through drawCaption and compare images
 * with and without a title. The imagesMade counter shows when the cache is rebuilt: the first
 * paint in each of the active and inactive states makes one image, and palette and size changes
 * make them again.
 */
#include "FrameFixture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Draws one caption image of `width` with `title` through the window's painter.
QImage drawCaptionImage(CaptionPainter& painter, int width, int height, bool active, const QString& title)
{
    // The transparent start means that pixels the painter leaves untouched compare equal between
    // two images.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    CaptionPaintRecord record {width, height, &imagePainter, active};
    painter.drawCaption(&record, active, title);
    // Ending the painter finishes its drawing before the image is handed back.
    imagePainter.end();
    return image;
}

QRgb pixelAt(const QImage& image, const QPoint& point)
{
    // Grabs are in device pixels, so the logical point is scaled: at a ratio of 2, (10, 5) reads
    // the pixel at (20, 10).
    return image.pixel(point * image.devicePixelRatio());
}

} // namespace

class CaptionPainterTest : public FrameFixture
{
protected:
    // Shows the frame at a known size and waits until it is active; the ASSERT inside a void
    // helper returns only from the helper, not from the test.
    void showActive()
    {
        frame->resize(900, 600);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // A point of the caption's fill: above the text, right of the icon.
    QPoint fillPoint() const
    {
        // textRect is relative to the caption's own size, so the caption's top-left is added, and
        // y is one pixel below the caption's top edge, which keeps the sample on the fill.
        const QRect caption = frame->captionPainter().captionRect();
        const QRect text = frame->captionPainter().textRect(caption.width(), caption.height());
        return caption.topLeft() + QPoint(text.center().x(), 1);
    }
};

TEST_F(CaptionPainterTest, FramelessWindowCarriesTheTitleAndPaintsAnActiveCaption)
{
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->windowTitle(), u"Quillomat"_s); // also the window's accessible name: no trailing blank
    showActive();
    EXPECT_TRUE(frame->captionPainter().isActive());
    const QImage shot = frame->grab().toImage();
    // The active fill is a fixed colour; the palette test below shows that it comes back unchanged
    // after a palette change.
    EXPECT_EQ(pixelAt(shot, fillPoint()), qRgb(152, 0, 0));
    // The client area starts below the caption.
    EXPECT_GE(
        frame->centralWidget()->mapTo(frame.get(), QPoint(0, 0)).y(), frame->captionPainter().captionRect().bottom());
}

// Another widget is activated to make the frame inactive. The inactive fill then follows the
// palette, and the image counter shows which images each step remakes.
TEST_F(CaptionPainterTest, InactiveCaptionUsesThePaletteAndAPaletteChangeRemakesBothImages)
{
    showActive();
    frame->grab();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(frame->captionPainter().isActive());
    QImage shot = frame->grab().toImage();
    EXPECT_EQ(pixelAt(shot, fillPoint()), CaptionPainter::inactiveCaptionColour(frame->palette()).rgb());
    const int made = frame->captionPainter().imagesMade();
    // One image for the active state from the first grab and one for the inactive state from the
    // second.
    EXPECT_EQ(made, 2);

    // Painting again reuses the images.
    frame->grab();
    EXPECT_EQ(frame->captionPainter().imagesMade(), made);

    QPalette palette = frame->palette();
    palette.setColor(QPalette::Inactive, QPalette::Dark, QColor(20, 120, 40));
    frame->setPalette(palette);
    shot = frame->grab().toImage();
    EXPECT_EQ(pixelAt(shot, fillPoint()), qRgb(20, 120, 40));
    // Changing the inactive Dark colour remakes the inactive image, whose fill now reads that
    // colour.
    EXPECT_EQ(frame->captionPainter().imagesMade(), made + 1);

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    shot = frame->grab().toImage();
    EXPECT_EQ(pixelAt(shot, fillPoint()), qRgb(152, 0, 0));
    // Returning to the active state makes a second new image, so the palette change had thrown
    // away the active image as well.
    EXPECT_EQ(frame->captionPainter().imagesMade(), made + 2);
}

// A resize makes exactly one new image for the current state on the next paint.
TEST_F(CaptionPainterTest, SizeChangeRemakesTheImage)
{
    showActive();
    frame->grab();
    const int made = frame->captionPainter().imagesMade();
    frame->resize(700, 500);
    frame->grab();
    EXPECT_EQ(frame->captionPainter().imagesMade(), made + 1);
}

// Draws captions straight into images to show that the title needs room between the icon and the
// buttons and never runs over the buttons.
TEST_F(CaptionPainterTest, CaptionNarrowerThanIconAndButtonsDrawsNoText)
{
    CaptionPainter& painter = frame->captionPainter();
    const int height = painter.captionRect().height();
    ASSERT_GT(height, 0);

    // Wide: the title is drawn in white.
    const QImage wide = drawCaptionImage(painter, 600, height, true, u"Quillomat "_s);
    const QImage wideBlank = drawCaptionImage(painter, 600, height, true, QString());
    EXPECT_NE(wide, wideBlank);
    EXPECT_FALSE(painter.textRect(600, height).isEmpty());

    // Icon plus three buttons take about four caption heights: no room for text.
    const int narrow = 4 * height;
    // At a width of four caption heights the text rectangle is empty, and a title leaves the image
    // the same as no title.
    EXPECT_TRUE(painter.textRect(narrow, height).isEmpty());
    EXPECT_EQ(drawCaptionImage(painter, narrow, height, true, u"Quillomat "_s),
        drawCaptionImage(painter, narrow, height, true, QString()));

    // A long title is cut with an ellipsis and stays left of the buttons.
    const QString longTitle(200, u'W');
    const QImage cut = drawCaptionImage(painter, 400, height, true, longTitle);
    const QRect text = painter.textRect(400, height);
    const QImage blank = drawCaptionImage(painter, 400, height, true, QString());
    // Every column right of the text rectangle must match the untitled image; ASSERT stops at the
    // first mismatch instead of reporting thousands of them.
    for (int x = text.right() + 1; x < 400; ++x) {
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(cut.pixel(x, y), blank.pixel(x, y)) << x << "," << y;
    }
}

// Checks hit testing and the caption's mouse actions: maximize, restore by double click, and
// close.
TEST_F(CaptionPainterTest, CaptionButtonsAndDoubleClickWork)
{
    showActive();
    CaptionPainter& painter = frame->captionPainter();
    const QRect caption = painter.captionRect();
    EXPECT_EQ(painter.hitTest(caption.topLeft() + QPoint(caption.width() / 2, caption.height() / 2)),
        CaptionPainter::Part::Caption);
    EXPECT_EQ(painter.hitTest(QPoint(1, frame->height() / 2)), CaptionPainter::Part::Border);
    EXPECT_EQ(painter.hitTest(frame->rect().center()), CaptionPainter::Part::Client);

    // Scans the caption's middle row from the right edge leftward and returns the first point of
    // the wanted part, or (-1, -1) if the row holds none.
    auto findPart = [&](CaptionPainter::Part part) {
        for (int x = caption.right(); x > caption.left(); --x) {
            const QPoint point(x, caption.center().y());
            if (painter.hitTest(point) == part)
                return point;
        }
        return QPoint(-1, -1);
    };
    const QPoint maximize = findPart(CaptionPainter::Part::MaxButton);
    const QPoint close = findPart(CaptionPainter::Part::CloseButton);
    ASSERT_GE(maximize.x(), 0);
    ASSERT_GE(close.x(), 0);
    EXPECT_GE(findPart(CaptionPainter::Part::MinButton).x(), 0);
    EXPECT_LT(maximize.x(), close.x());

    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, maximize);
    // Window-state changes arrive from the window system later, so the test waits for them, up to
    // 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }, 2000));
    // Maximized: no border, the caption starts at the top edge.
    EXPECT_EQ(painter.captionRect().top(), 0);

    const QPoint middle = painter.captionRect().center();
    QTest::mouseDClick(frame.get(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isMaximized(); }, 2000));

    // The close button is looked up again, since maximizing and restoring moved the caption.
    const QPoint closeNow = findPart(CaptionPainter::Part::CloseButton);
    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, closeNow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 2000));
}
