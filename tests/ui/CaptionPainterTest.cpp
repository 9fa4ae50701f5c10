#include "FrameFixture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Draws one caption image of `width` with `title` through the window's painter.
QImage DrawCaptionImage(CPaintTitle& painter, int width, int height, bool active, const QString& title)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    CaptionPaintRecord record {width, height, &imagePainter, active};
    painter.DrawCaption(&record, active, title);
    imagePainter.end();
    return image;
}

QRgb PixelAt(const QImage& image, const QPoint& point)
{
    return image.pixel(point * image.devicePixelRatio());
}

} // namespace

class CaptionPainterTest : public FrameFixture
{
protected:
    void ShowActive()
    {
        frame->resize(900, 600);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // A point of the caption's fill: above the text, right of the icon.
    QPoint FillPoint() const
    {
        const QRect caption = frame->CaptionPainter().CaptionRect();
        const QRect text = frame->CaptionPainter().TextRect(caption.width(), caption.height());
        return caption.topLeft() + QPoint(text.center().x(), 1);
    }
};

TEST_F(CaptionPainterTest, FramelessWindowCarriesTheTitleAndPaintsAnActiveCaption)
{
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->windowTitle(), u"Quillomat "_s);
    ShowActive();
    EXPECT_TRUE(frame->CaptionPainter().IsActive());
    const QImage shot = frame->grab().toImage();
    EXPECT_EQ(PixelAt(shot, FillPoint()), qRgb(152, 0, 0));
    // The client area starts below the caption.
    EXPECT_GE(
        frame->centralWidget()->mapTo(frame.get(), QPoint(0, 0)).y(), frame->CaptionPainter().CaptionRect().bottom());
}

TEST_F(CaptionPainterTest, InactiveCaptionUsesThePaletteAndAPaletteChangeRemakesBothImages)
{
    ShowActive();
    frame->grab();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(frame->CaptionPainter().IsActive());
    QImage shot = frame->grab().toImage();
    EXPECT_EQ(PixelAt(shot, FillPoint()), CPaintTitle::InactiveCaptionColour(frame->palette()).rgb());
    const int made = frame->CaptionPainter().ImagesMade();
    EXPECT_EQ(made, 2);

    // Painting again reuses the images.
    frame->grab();
    EXPECT_EQ(frame->CaptionPainter().ImagesMade(), made);

    QPalette palette = frame->palette();
    palette.setColor(QPalette::Inactive, QPalette::Dark, QColor(20, 120, 40));
    frame->setPalette(palette);
    shot = frame->grab().toImage();
    EXPECT_EQ(PixelAt(shot, FillPoint()), qRgb(20, 120, 40));
    EXPECT_EQ(frame->CaptionPainter().ImagesMade(), made + 1);

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    shot = frame->grab().toImage();
    EXPECT_EQ(PixelAt(shot, FillPoint()), qRgb(152, 0, 0));
    EXPECT_EQ(frame->CaptionPainter().ImagesMade(), made + 2);
}

TEST_F(CaptionPainterTest, SizeChangeRemakesTheImage)
{
    ShowActive();
    frame->grab();
    const int made = frame->CaptionPainter().ImagesMade();
    frame->resize(700, 500);
    frame->grab();
    EXPECT_EQ(frame->CaptionPainter().ImagesMade(), made + 1);
}

TEST_F(CaptionPainterTest, CaptionNarrowerThanIconAndButtonsDrawsNoText)
{
    CPaintTitle& painter = frame->CaptionPainter();
    const int height = painter.CaptionRect().height();
    ASSERT_GT(height, 0);

    // Wide: the title is drawn in white.
    const QImage wide = DrawCaptionImage(painter, 600, height, true, u"Quillomat "_s);
    const QImage wideBlank = DrawCaptionImage(painter, 600, height, true, QString());
    EXPECT_NE(wide, wideBlank);
    EXPECT_FALSE(painter.TextRect(600, height).isEmpty());

    // Icon plus three buttons take about four caption heights: no room for text.
    const int narrow = 4 * height;
    EXPECT_TRUE(painter.TextRect(narrow, height).isEmpty());
    EXPECT_EQ(DrawCaptionImage(painter, narrow, height, true, u"Quillomat "_s),
        DrawCaptionImage(painter, narrow, height, true, QString()));

    // A long title is cut with an ellipsis and stays left of the buttons.
    const QString longTitle(200, u'W');
    const QImage cut = DrawCaptionImage(painter, 400, height, true, longTitle);
    const QRect text = painter.TextRect(400, height);
    const QImage blank = DrawCaptionImage(painter, 400, height, true, QString());
    for (int x = text.right() + 1; x < 400; ++x) {
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(cut.pixel(x, y), blank.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(CaptionPainterTest, CaptionButtonsAndDoubleClickWork)
{
    ShowActive();
    CPaintTitle& painter = frame->CaptionPainter();
    const QRect caption = painter.CaptionRect();
    EXPECT_EQ(painter.HitTest(caption.topLeft() + QPoint(caption.width() / 2, caption.height() / 2)),
        CPaintTitle::Part::Caption);
    EXPECT_EQ(painter.HitTest(QPoint(1, frame->height() / 2)), CPaintTitle::Part::Border);
    EXPECT_EQ(painter.HitTest(frame->rect().center()), CPaintTitle::Part::Client);

    auto findPart = [&](CPaintTitle::Part part) {
        for (int x = caption.right(); x > caption.left(); --x) {
            const QPoint point(x, caption.center().y());
            if (painter.HitTest(point) == part)
                return point;
        }
        return QPoint(-1, -1);
    };
    const QPoint maximize = findPart(CPaintTitle::Part::MaxButton);
    const QPoint close = findPart(CPaintTitle::Part::CloseButton);
    ASSERT_GE(maximize.x(), 0);
    ASSERT_GE(close.x(), 0);
    EXPECT_GE(findPart(CPaintTitle::Part::MinButton).x(), 0);
    EXPECT_LT(maximize.x(), close.x());

    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, maximize);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }, 2000));
    // Maximized: no border, the caption starts at the top edge.
    EXPECT_EQ(painter.CaptionRect().top(), 0);

    const QPoint middle = painter.CaptionRect().center();
    QTest::mouseDClick(frame.get(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isMaximized(); }, 2000));

    const QPoint closeNow = findPart(CPaintTitle::Part::CloseButton);
    QTest::mouseClick(frame.get(), Qt::LeftButton, {}, closeNow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 2000));
}
