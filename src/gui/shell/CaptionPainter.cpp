/*
 * Draws a custom caption bar and resize frame on a frameless top-level window and handles the
 * mouse over them. install sets the window up and must run first; after that, windowProc gets the
 * window's events and repaints or re-lays the caption when activation, title, palette, style, font
 * or window state change, and it sends mouse events to onMouse. The caption is kept as two cached
 * images, inactive and active, and each is filled by sending the window a caption paint event of
 * the installed type that carries a painter. drawCaption paints such a record, and an event with
 * no record clears its cached title font. hitTest and edgesAt turn a point into a caption part or
 * resize edges, and from these a press starts a system resize or move, or arms a button that runs
 * when released over it.
 */
#include "gui/shell/CaptionPainter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWhatsThis>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFrameWidth = 4; // resize border of a window that is not maximized
constexpr int kCornerReach = 14; // how far along an edge a corner grip reaches

// The max button shows the restore glyph while the window is maximized; close, and every part that
// is not a button, fall through to the close glyph.
QStyle::StandardPixmap buttonGlyph(CaptionPainter::Part part, bool maximized)
{
    switch (part) {
    case CaptionPainter::Part::MinButton:
        return QStyle::SP_TitleBarMinButton;
    case CaptionPainter::Part::MaxButton:
        return maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton;
    case CaptionPainter::Part::HelpButton:
        return QStyle::SP_TitleBarContextHelpButton;
    case CaptionPainter::Part::CloseButton:
    case CaptionPainter::Part::Client:
    case CaptionPainter::Part::Caption:
    case CaptionPainter::Part::Border:
        break;
    }
    return QStyle::SP_TitleBarCloseButton;
}

bool isButton(CaptionPainter::Part part)
{
    switch (part) {
    case CaptionPainter::Part::MinButton:
    case CaptionPainter::Part::MaxButton:
    case CaptionPainter::Part::HelpButton:
    case CaptionPainter::Part::CloseButton:
        return true;
    case CaptionPainter::Part::Client:
    case CaptionPainter::Part::Caption:
    case CaptionPainter::Part::Border:
        break;
    }
    return false;
}

// Turns a set of edges into a cursor. Left plus top or right plus bottom gives the SizeFDiag
// diagonal, and the other two corners give SizeBDiag. For example, Right|Top has no left edge, so
// the result depends on Bottom, which is false, giving SizeBDiagCursor.
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool topLeftToBottomRight
            = (edges & Qt::LeftEdge) ? bool(edges & Qt::TopEdge) : bool(edges & Qt::BottomEdge);
        return topLeftToBottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

// The active caption colour is fixed and ignores the palette, while the inactive colours come from
// the palette's Inactive group.
QColor CaptionPainter::activeCaptionColour()
{
    return QColor(152, 0, 0);
}

QColor CaptionPainter::inactiveCaptionColour(const QPalette& palette)
{
    return palette.color(QPalette::Inactive, QPalette::Dark);
}

QColor CaptionPainter::inactiveCaptionTextColour(const QPalette& palette)
{
    return palette.color(QPalette::Inactive, QPalette::Light);
}

// Stores the event type used for caption paint requests and takes the application icon if no icon
// was set. It turns on mouse tracking so buttons can light up on hover without a pressed button,
// and it reserves the contents margins for frame and caption.
void CaptionPainter::install(QWidget* window, QEvent::Type paintMessage, bool documentTitle)
{
    m_paintMessage = paintMessage;
    m_documentTitle = documentTitle;
    if (m_icon.isNull())
        m_icon = QApplication::windowIcon();
    // The window is frameless, but the title and button hints stay set, because buttonPlaces reads
    // them to decide which buttons to draw and onMouse reads the maximize hint for double-clicks.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setMouseTracking(true);
    hookWindow(window);
    m_active = window->isActiveWindow() && window->isEnabled();
    updateMargins();
}

void CaptionPainter::setTitle(QWidget* window, const QString& title)
{
    window->setWindowTitle(title);
}

// Returns 0 when the window is maximized or full screen, or when none is hooked, so no border is
// painted and edgesAt reports no resize edges.
int CaptionPainter::frameWidth() const
{
    const QWidget* window = hookedWindow();
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return 0;
    return kFrameWidth;
}

// The caption is the larger of the style's title-bar height and the bold title font's line height
// plus 8. For example, a font height of 16 gives 24, but a style metric of 30 wins.
int CaptionPainter::captionHeight() const
{
    const QWidget* window = hookedWindow();
    if (!window)
        return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int textHeight = QFontMetrics(font).height() + 8;
    return qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), textHeight);
}

// Keeps child widgets out of the frame and caption. With a frame of 4 and a caption of 24, the
// margins are 4 on the left, right and bottom and 28 on top. It is called again whenever state,
// style or font can change these sizes.
void CaptionPainter::updateMargins()
{
    if (QWidget* window = hookedWindow()) {
        const int frame = frameWidth();
        window->setContentsMargins(frame, frame + captionHeight(), frame, frame);
    }
}

QRect CaptionPainter::captionRect() const
{
    const QWidget* window = hookedWindow();
    if (!window)
        return {};
    const int frame = frameWidth();
    return QRect(frame, frame, window->width() - 2 * frame, captionHeight());
}

// Clearing the cached size as well makes paintCaption rebuild both images on its next paint.
void CaptionPainter::dropImages()
{
    m_cachedSize = QSize();
    m_images = {};
}

void CaptionPainter::updateCaption()
{
    if (QWidget* window = hookedWindow())
        window->update(captionRect());
}

// Returns whether the event counts as handled. Paint, mouse and title-change events go to their
// handlers, while the other cases pass the event on and then update the caption's own state.
bool CaptionPainter::windowProc(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case QEvent::Paint:
        return onNcPaint(static_cast<QPaintEvent*>(event));
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::EnabledChange: {
        // The event is passed on before the active state is read; onNcActivate repaints only if
        // enabled-and-active actually changed.
        const bool result = passOn(event);
        onNcActivate(hookedWindow()->isActiveWindow());
        return result;
    }
    case QEvent::WindowTitleChange:
        return onSetText();
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange: {
        dropImages();
        // A request with no record tells the window's handler to drop the cached title font, since
        // drawCaption resets m_font when given a null record; the next caption image then uses the
        // new font.
        CaptionPaintEvent dropFont(m_paintMessage, false, nullptr);
        QCoreApplication::sendEvent(hookedWindow(), &dropFont);
        const bool result = passOn(event);
        updateMargins();
        updateCaption();
        return result;
    }
    case QEvent::WindowStateChange: {
        const bool result = passOn(event);
        updateMargins();
        updateCaption();
        return result;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Mouse events the caption logic does not consume reach the window's normal handling.
        return onMouse(static_cast<QMouseEvent*>(event)) || passOn(event);
    case QEvent::Leave:
        // Clears the hover when the pointer leaves, so a button does not stay lit.
        if (m_hot != Part::Client) {
            m_hot = Part::Client;
            updateCaption();
        }
        return passOn(event);
    default:
        return passOn(event);
    }
}

bool CaptionPainter::onNcPaint(QPaintEvent* event)
{
    QWidget* window = hookedWindow();
    // Both tests are made before passing the event on, because the window then paints its own
    // background over the whole region and the frame and caption must be drawn on top of it.
    const bool touchesCaption = event->region().intersects(captionRect());
    // The area outside contentsRect is exactly the frame ring plus the caption strip.
    const bool touchesFrame = !event->region().subtracted(QRegion(window->contentsRect())).isEmpty();
    const bool result = passOn(event);
    if (touchesCaption || touchesFrame) {
        QPainter painter(window);
        paintFrame(painter);
        if (touchesCaption)
            paintCaption(painter);
    }
    return result;
}

bool CaptionPainter::onNcActivate(bool active)
{
    const QWidget* window = hookedWindow();
    // A disabled window always shows the inactive caption. The method returns true whether or not
    // anything changed.
    const bool state = window->isEnabled() && active;
    if (state == m_active)
        return true;
    m_active = state;
    updateCaption();
    return true;
}

bool CaptionPainter::onSetText()
{
    // The title is baked into both cached images, so a title change has to drop them.
    const bool result = passOn();
    dropImages();
    updateCaption();
    return result;
}

void CaptionPainter::paintFrame(QPainter& painter) const
{
    const QWidget* window = hookedWindow();
    const int frame = frameWidth();
    if (frame == 0)
        return;
    const QRect outer = window->rect();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(window->palette().color(QPalette::Window));
    // Paints only the ring between the outer rect and the rect inset by the frame. In an 800 by
    // 600 window with a frame of 4, the inner rect starts at (4,4) and is 792 by 592.
    const QRegion ring = QRegion(outer).subtracted(QRegion(outer.adjusted(frame, frame, -frame, -frame)));
    painter.setClipRegion(ring);
    painter.drawRect(outer);
    painter.setClipping(false);
    painter.setPen(window->palette().color(QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    // A shadow line on the outermost pixel and a light line one pixel inside give the border a
    // raised edge.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(window->palette().color(QPalette::Light));
    painter.drawRect(outer.adjusted(1, 1, -2, -2));
    painter.restore();
}

void CaptionPainter::paintCaption(QPainter& painter)
{
    QWidget* window = hookedWindow();
    if (window->isMinimized())
        return;
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    // Index 0 holds the inactive image and index 1 the active one; both are thrown away when the
    // caption size changes.
    if (caption.size() != m_cachedSize) {
        m_images = {};
        m_cachedSize = caption.size();
    }
    QImage& image = m_images[m_active ? 1 : 0];
    if (image.isNull()) {
        const qreal ratio = window->devicePixelRatioF();
        // The image is sized in device pixels so the caption stays sharp on scaled screens. For
        // example, a 200 by 24 caption at ratio 1.5 becomes a 300 by 36 image.
        image = QImage(caption.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        CaptionPaintRecord record {caption.width(), caption.height(), &imagePainter, m_active};
        CaptionPaintEvent request(m_paintMessage, m_active, &record);
        // The window's handler draws into imagePainter through the record, and m_imagesMade counts
        // each rebuild.
        QCoreApplication::sendEvent(window, &request);
        ++m_imagesMade;
    }
    painter.drawImage(caption.topLeft(), image);

    // The pressed or hovered button is drawn over the stored image.
    if (isButton(m_hot) || isButton(m_pressed)) {
        // Buttons in the cached image are drawn plain, so the hovered or pressed one is redrawn on
        // every paint without rebuilding the cache.
        for (const std::optional<ButtonPlace>& place : buttonPlaces(caption.width(), caption.height())) {
            if (!place || (place->part != m_hot && place->part != m_pressed))
                continue;
            // A button looks sunken only while it is pressed and the pointer is still over it;
            // when pressed but left, it is drawn raised with hover.
            const bool sunken = place->part == m_pressed && place->part == m_hot;
            painter.save();
            painter.translate(caption.topLeft());
            drawButton(painter, place->part, place->rect, sunken, true);
            painter.restore();
        }
    }
}

// Places buttons right to left in caption coordinates. With width 400 and height 24, each cell is
// 24 and each button 22 by 20; close is at x 376, max or help at 352, and minimize at 330, or at
// 352 when there is no middle button. No buttons are placed without the title hint.
std::array<std::optional<CaptionPainter::ButtonPlace>, 3> CaptionPainter::buttonPlaces(int width, int height) const
{
    std::array<std::optional<ButtonPlace>, 3> places;
    const QWidget* window = hookedWindow();
    if (!window)
        return places;
    const Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::WindowTitleHint))
        return places;
    const int cell = height; // one caption button is as wide as the caption is high
    const int buttonWidth = cell - 2;
    const int buttonHeight = height - 4;
    QRect button(width - 2 - buttonWidth, 2, buttonWidth, buttonHeight);
    places[0] = ButtonPlace {Part::CloseButton, button};
    button.translate(-cell, 0);
    if (flags & Qt::WindowMaximizeButtonHint) {
        places[1] = ButtonPlace {Part::MaxButton, button};
    } else if (flags & Qt::WindowContextHelpButtonHint) {
        places[1] = ButtonPlace {Part::HelpButton, button};
    }
    if (flags & Qt::WindowMinimizeButtonHint) {
        // With a middle button, minimize is shifted by the button width rather than the cell, so
        // the two buttons touch.
        const QRect minimize = places[1] ? button.translated(-buttonWidth, 0) : button;
        places[2] = ButtonPlace {Part::MinButton, minimize};
    }
    return places;
}

QRect CaptionPainter::textRect(int width, int height) const
{
    // When there are no buttons, the text reaches the right edge.
    int left = width; // left edge of the leftmost button
    for (const std::optional<ButtonPlace>& place : buttonPlaces(width, height)) {
        if (place)
            left = qMin(left, place->rect.left());
    }
    const int iconArea = height; // one caption button wide
    // The text starts after the icon cell and ends 3 pixels before the leftmost button. With
    // height 24 and a leftmost button at 330, that is (26,0) to (327,23).
    const QRect text(QPoint(iconArea + 2, 0), QPoint(left - 3, height - 1));
    return text.width() > 0 ? text : QRect();
}

void CaptionPainter::drawButton(QPainter& painter, Part part, const QRect& rect, bool sunken, bool hot) const
{
    const QWidget* window = hookedWindow();
    QStyleOptionButton option;
    option.initFrom(window);
    option.rect = rect;
    // Focus is cleared so the style draws no focus ring on a caption button.
    option.state = QStyle::State_Enabled | (sunken ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hot)
        option.state |= QStyle::State_MouseOver;
    option.state &= ~QStyle::State_HasFocus;
    window->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, window);
    const QIcon glyph = window->style()->standardIcon(buttonGlyph(part, window->isMaximized()), &option, window);
    // The glyph side is the smaller button dimension less 6, but at least 8; a 22 by 20 button
    // gets a side of 14. Pressing shifts the glyph by one pixel down and right.
    const int side = qMax(8, qMin(rect.width(), rect.height()) - 6);
    QRect glyphRect(0, 0, side, side);
    glyphRect.moveCenter(rect.center() + (sunken ? QPoint(1, 1) : QPoint()));
    glyph.paint(&painter, glyphRect);
}

void CaptionPainter::drawCaption(const CaptionPaintRecord* record, bool active, const QString& title)
{
    // A null record is the font-reset request sent on palette, style and font changes.
    if (!record) {
        m_font.reset();
        return;
    }
    const QWidget* window = hookedWindow();
    QPainter& painter = *record->painter;
    const QRect area(0, 0, record->width, record->height);
    const QPalette palette = window ? window->palette() : QApplication::palette();
    painter.fillRect(area, active ? activeCaptionColour() : inactiveCaptionColour(palette));

    const int cell = record->height;
    const QRect iconArea(2, 1, cell, record->height - 2);
    // The icon keeps a small gap inside its cell. A 24-high caption gives an icon area of 24 by 22
    // and an icon of 22.
    const int iconSide = qMin(iconArea.width() - 2, iconArea.height());
    if (!m_icon.isNull() && iconSide > 0) {
        QRect iconRect(0, 0, iconSide, iconSide);
        iconRect.moveCenter(iconArea.center());
        m_icon.paint(&painter, iconRect);
    }

    for (const std::optional<ButtonPlace>& place : buttonPlaces(record->width, record->height)) {
        if (place)
            drawButton(painter, place->part, place->rect, false, false);
    }

    // The bold title font is built once and reused until a null record resets it.
    if (!m_font) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        m_font = font;
    }
    const QRect titleArea = textRect(record->width, record->height);
    if (titleArea.isEmpty())
        return;
    painter.setFont(*m_font);
    painter.setPen(active ? QColor(Qt::white) : inactiveCaptionTextColour(palette));
    painter.setBackgroundMode(Qt::TransparentMode);
    // The leading space pads the title from the icon, and elision adds an ellipsis at the right
    // when the text is wider than the area.
    const QString text = QFontMetrics(*m_font).elidedText(u' ' + title, Qt::ElideRight, titleArea.width());
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

Qt::Edges CaptionPainter::edgesAt(const QPoint& pos) const
{
    const QWidget* window = hookedWindow();
    const int frame = frameWidth();
    Qt::Edges edges;
    if (frame == 0)
        return edges;
    const QRect r = window->rect();
    // Near-corner tests use kCornerReach, while edge tests use the frame width.
    const bool nearLeft = pos.x() < kCornerReach;
    const bool nearRight = pos.x() >= r.width() - kCornerReach;
    const bool nearTop = pos.y() < kCornerReach;
    const bool nearBottom = pos.y() >= r.height() - kCornerReach;
    if (pos.x() < frame)
        edges |= Qt::LeftEdge;
    if (pos.x() >= r.width() - frame)
        edges |= Qt::RightEdge;
    if (pos.y() < frame)
        edges |= Qt::TopEdge;
    if (pos.y() >= r.height() - frame)
        edges |= Qt::BottomEdge;
    // A corner grip reaches a little way along both edges.
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        if (nearTop)
            edges |= Qt::TopEdge;
        if (nearBottom)
            edges |= Qt::BottomEdge;
    }
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (nearLeft)
            edges |= Qt::LeftEdge;
        if (nearRight)
            edges |= Qt::RightEdge;
    }
    return edges;
}

CaptionPainter::Part CaptionPainter::hitTest(const QPoint& pos) const
{
    const QWidget* window = hookedWindow();
    if (!window || !window->rect().contains(pos))
        return Part::Client;
    // The border is tested before the caption, so the resize grip wins where the top frame and the
    // caption buttons are close. Any point outside the window counts as Client.
    if (edgesAt(pos))
        return Part::Border;
    const QRect caption = captionRect();
    if (!caption.contains(pos))
        return Part::Client;
    const QPoint inCaption = pos - caption.topLeft();
    for (const std::optional<ButtonPlace>& place : buttonPlaces(caption.width(), caption.height())) {
        if (place && place->rect.contains(inCaption))
            return place->part;
    }
    return Part::Caption;
}

bool CaptionPainter::onMouse(QMouseEvent* event)
{
    QWidget* window = hookedWindow();
    const QPoint pos = event->position().toPoint();
    // While dragging by hand, moves and the release are consumed before any hit test, so the
    // buttons do not light up during a drag.
    if (m_dragging) {
        if (event->type() == QEvent::MouseMove) {
            window->move(event->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
            return true;
        }
    }
    const Part part = hitTest(pos);
    switch (static_cast<int>(event->type())) {
    case QEvent::MouseMove: {
        // The cursor is reset over the caption and buttons, but left alone over the client area so
        // the window's own cursors apply there.
        if (QWindow* handle = window->windowHandle()) {
            if (part == Part::Border)
                handle->setCursor(cursorFor(edgesAt(pos)));
            else if (part != Part::Client)
                handle->unsetCursor();
        }
        const Part hot = isButton(part) ? part : Part::Client;
        if (hot != m_hot) {
            m_hot = hot;
            updateCaption();
        }
        // Moves over the client area are still consumed while a caption button is held, so the
        // window never sees a drag that began on the caption.
        return part != Part::Client || m_pressed != Part::Client;
    }
    case QEvent::MouseButtonPress:
        // Non-left presses are never acted on, but presses outside the client area are still
        // consumed.
        if (event->button() != Qt::LeftButton || part == Part::Client)
            return part != Part::Client;
        if (isButton(part)) {
            m_pressed = part;
            m_hot = part;
            updateCaption();
        } else if (part == Part::Border) {
            if (QWindow* handle = window->windowHandle())
                handle->startSystemResize(edgesAt(pos));
        } else if (part == Part::Caption && !window->isMaximized()) {
            QWindow* handle = window->windowHandle();
            // When the window system refuses a move request, the code records the pointer's
            // distance from the frame's top-left corner and follows moves itself until release.
            if (!handle || !handle->startSystemMove()) {
                // A window system without move requests: follow the mouse ourselves.
                m_dragging = true;
                m_dragOffset = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
            }
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton)
            return part != Part::Client;
        // Every left release disarms the button, but the button runs only if the release lands on
        // the same part that was pressed.
        const Part pressed = m_pressed;
        m_pressed = Part::Client;
        if (isButton(pressed)) {
            updateCaption();
            if (pressed == part)
                runButton(pressed);
            return true;
        }
        return part != Part::Client;
    }
    case QEvent::MouseButtonDblClick:
        // Double-clicking the caption toggles maximize only for windows that have a maximize
        // button.
        if (event->button() == Qt::LeftButton && part == Part::Caption
            && (window->windowFlags() & Qt::WindowMaximizeButtonHint)) {
            runButton(Part::MaxButton);
            return true;
        }
        return part != Part::Client;
    default:
        return false;
    }
}

void CaptionPainter::runButton(Part part)
{
    QWidget* window = hookedWindow();
    // Clicks on parts that are not buttons do nothing; the help button enters What's This mode.
    switch (part) {
    case Part::MinButton:
        window->showMinimized();
        break;
    case Part::MaxButton:
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        break;
    case Part::HelpButton:
        QWhatsThis::enterWhatsThisMode();
        break;
    case Part::CloseButton:
        window->close();
        break;
    case Part::Client:
    case Part::Caption:
    case Part::Border:
        break;
    }
}
