#pragma once

#include "gui/shell/EventHook.h"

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
class CaptionPaintEvent final : public QEvent
{
public:
    CaptionPaintEvent(QEvent::Type type, bool active, CaptionPaintRecord* record)
        : QEvent(type)
        , m_active(active)
        , m_record(record)
    {
    }

    bool isActive() const { return m_active; }
    CaptionPaintRecord* record() const { return m_record; }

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
class CaptionPainter : public EventHook
{
public:
    enum class Part { Client, Caption, MinButton, MaxButton, HelpButton, CloseButton, Border };

    CaptionPainter() = default;
    ~CaptionPainter() override = default;
    Q_DISABLE_COPY_MOVE(CaptionPainter)

    // Hooks `window` (made frameless) and reserves its border and caption.
    // `paintMessage` is the event type the window answers by calling drawCaption().
    void install(QWidget* window, QEvent::Type paintMessage, bool documentTitle);

    // The drawing routine: draws a caption image into `record` (nullptr: drops the font).
    void drawCaption(const CaptionPaintRecord* record, bool active, const QString& title);

    // The title routine: the window's title becomes `title` followed by one blank.
    static void setTitle(QWidget* window, const QString& title);

    // The icon drawn at the left of the caption (the program's own, not animated).
    void setCaptionIcon(const QIcon& icon) { m_icon = icon; }

    // Caption strip in window coordinates; empty when not installed.
    QRect captionRect() const;

    // Where the title text goes in a caption image of `width` by `height`;
    // empty when there is no room for text.
    QRect textRect(int width, int height) const;

    // Which part of the window `pos` (window coordinates) is on.
    Part hitTest(const QPoint& pos) const;

    bool isActive() const { return m_active; }
    bool documentTitle() const { return m_documentTitle; }

    // How many caption images have been made so far.
    int imagesMade() const { return m_imagesMade; }

    static QColor activeCaptionColour();
    static QColor inactiveCaptionColour(const QPalette& palette);
    static QColor inactiveCaptionTextColour(const QPalette& palette);

protected:
    bool windowProc(QEvent* event) override;

    virtual bool onNcPaint(QPaintEvent* event);
    virtual bool onNcActivate(bool active);
    virtual bool onSetText();

private:
    struct ButtonPlace
    {
        Part part;
        QRect rect; // in caption image coordinates
    };

    int frameWidth() const;
    int captionHeight() const;
    void updateMargins();
    void dropImages();
    void updateCaption();
    void paintFrame(QPainter& painter) const;
    void paintCaption(QPainter& painter);
    std::array<std::optional<ButtonPlace>, 3> buttonPlaces(int width, int height) const;
    void drawButton(QPainter& painter, Part part, const QRect& rect, bool sunken, bool hot) const;
    Qt::Edges edgesAt(const QPoint& pos) const;
    bool onMouse(QMouseEvent* event);
    void runButton(Part part);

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
