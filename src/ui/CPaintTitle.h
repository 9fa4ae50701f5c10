#pragma once

#include "ui/CSubclassWnd.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

class QMouseEvent;
class QPainter;
class QPaintEvent;

// What the drawing routine draws into: the caption image and its state.
struct CaptionPaintRecord
{
    int width = 0;
    int height = 0;
    QPainter* painter = nullptr;
    bool active = false;
};

// The painter's request to the hooked window to draw a caption image. With no
// record the window only lets the painter drop its font.
class CCaptionPaintEvent final : public QEvent
{
public:
    CCaptionPaintEvent(QEvent::Type type, bool active, CaptionPaintRecord* record)
        : QEvent(type)
        , m_active(active)
        , m_record(record)
    {
    }

    bool IsActive() const { return m_active; }
    CaptionPaintRecord* Record() const { return m_record; }

private:
    bool m_active;
    CaptionPaintRecord* m_record;
};

// Paints a frameless window's caption itself: the window keeps a border and a
// caption strip outside its contents, and this hook draws them, with the
// program's icon, the title and minimize, maximize-or-restore and close
// buttons. The caption image of each state (active, inactive) is made once and
// made again after a size, palette, style or title change. Dragging the
// caption moves the window and the border resizes it, through the window
// system's own move and resize requests.
class CPaintTitle : public CSubclassWnd
{
public:
    enum class Part { Client, Caption, MinButton, MaxButton, HelpButton, CloseButton, Border };

    CPaintTitle() = default;
    ~CPaintTitle() override = default;
    Q_DISABLE_COPY_MOVE(CPaintTitle)

    // Hooks `window` (made frameless) and reserves its border and caption.
    // `paintMessage` is the event type the window answers by calling DrawCaption().
    void Install(QWidget* window, QEvent::Type paintMessage, bool documentTitle);

    // The drawing routine: draws a caption image into `record` (nullptr: drops the font).
    void DrawCaption(const CaptionPaintRecord* record, bool active, const QString& title);

    // The title routine: the window's title becomes `title` followed by one blank.
    static void SetTitle(QWidget* window, const QString& title);

    // The icon drawn at the left of the caption (the program's own, not animated).
    void SetCaptionIcon(const QIcon& icon) { m_icon = icon; }

    // Caption strip in window coordinates; empty when not installed.
    QRect CaptionRect() const;

    // Where the title text goes in a caption image of `width` by `height`;
    // empty when there is no room for text.
    QRect TextRect(int width, int height) const;

    // Which part of the window `pos` (window coordinates) is on.
    Part HitTest(const QPoint& pos) const;

    bool IsActive() const { return m_active; }
    bool DocumentTitle() const { return m_documentTitle; }

    // How many caption images have been made so far.
    int ImagesMade() const { return m_imagesMade; }

    static QColor ActiveCaptionColour();
    static QColor InactiveCaptionColour(const QPalette& palette);
    static QColor InactiveCaptionTextColour(const QPalette& palette);

protected:
    bool WindowProc(QEvent* event) override;

    virtual bool OnNcPaint(QPaintEvent* event);
    virtual bool OnNcActivate(bool active);
    virtual bool OnSetText();

private:
    struct ButtonPlace
    {
        Part part;
        QRect rect; // in caption image coordinates
    };

    int FrameWidth() const;
    int CaptionHeight() const;
    void UpdateMargins();
    void DropImages();
    void UpdateCaption();
    void PaintFrame(QPainter& painter) const;
    void PaintCaption(QPainter& painter);
    std::array<std::optional<ButtonPlace>, 3> ButtonPlaces(int width, int height) const;
    void DrawButton(QPainter& painter, Part part, const QRect& rect, bool sunken, bool hot) const;
    Qt::Edges EdgesAt(const QPoint& pos) const;
    bool OnMouse(QMouseEvent* event);
    void RunButton(Part part);

    QEvent::Type m_paintMessage = QEvent::None;
    bool m_documentTitle = false;
    bool m_active = false;
    std::array<QImage, 2> m_images; // inactive, active
    QSize m_cachedSize;
    std::optional<QFont> m_font;
    QIcon m_icon;
    int m_imagesMade = 0;
    Part m_hot = Part::Client;
    Part m_pressed = Part::Client;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
