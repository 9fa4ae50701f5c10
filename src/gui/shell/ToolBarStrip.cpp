/*
 * Stacks widgets as rows on one textured background and lets a right-click hide or show the rows
 * that were given a title. addBand reparents each row, turns off its own background fill and adds
 * it to the vertical layout. makeTexture then rebuilds the pixmap from the strip's palette and
 * puts it into every row's Window brush, so the rows and the strip paint the same texture. A
 * palette change runs makeTexture again. The context menu is built anew on each right-click from
 * the titled bands and the extra actions; those are held through QPointer, so deleted ones are
 * skipped.
 */
#include "gui/shell/ToolBarStrip.h"

#include "gui/shell/Artwork.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

ToolBarStrip::ToolBarStrip(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    // No margins or spacing, so each band's texture meets the next one's with no gap of the strip
    // showing between them.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAccessibleName(tr("Menu and toolbar"));
    makeTexture();
}

void ToolBarStrip::makeTexture()
{
    m_texture = bandTexture(palette());
    for (const Band& band : std::as_const(m_bands)) {
        if (!band.widget)
            continue;
        QPalette bandPalette = band.widget->palette();
        // The colour beside the texture is what lines and separators are drawn from.
        bandPalette.setBrush(QPalette::Window, QBrush(palette().color(QPalette::Window), m_texture));
        band.widget->setPalette(bandPalette);
    }
}

void ToolBarStrip::addBand(QWidget* band, const QString& title)
{
    band->setParent(this);
    // The band fills no background of its own; what shows behind its contents comes from the
    // textured Window brush that makeTexture gives it.
    band->setAutoFillBackground(false);
    m_bands.append({band, title});
    m_layout->addWidget(band);
    // Rebuilt on every add so that the new band also gets the textured brush.
    makeTexture();
}

void ToolBarStrip::setBandVisible(QWidget* band, bool visible)
{
    // A null band, or one already in the asked state, changes nothing and sends no signal.
    // isHidden is used so that a band counts as shown even while the whole strip is hidden.
    if (!band || band->isHidden() == !visible)
        return;
    band->setVisible(visible);
    emit bandVisibilityChanged(band, visible);
}

bool ToolBarStrip::isBandVisible(const QWidget* band) const
{
    return band && !band->isHidden();
}

void ToolBarStrip::addContextAction(QAction* action)
{
    m_contextActions.append(action);
}

QMenu* ToolBarStrip::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const Band& band : std::as_const(m_bands)) {
        if (!band.widget || band.title.isEmpty())
            continue;
        QAction* item = menu->addAction(band.title);
        item->setCheckable(true);
        item->setChecked(isBandVisible(band.widget));
        QPointer<QWidget> widget = band.widget;
        // Through a QPointer: if the band is deleted while the menu is open, setBandVisible gets
        // null and returns.
        connect(item, &QAction::toggled, this, [this, widget](bool checked) { setBandVisible(widget, checked); });
    }
    bool first = true;
    for (const QPointer<QAction>& action : std::as_const(m_contextActions)) {
        if (!action)
            continue;
        // At most one separator, placed before the first live extra action and only when band
        // items are above it.
        if (first && !menu->isEmpty())
            menu->addSeparator();
        first = false;
        menu->addAction(action);
    }
    return menu;
}

void ToolBarStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), m_texture);
    // An etched line between the rows, as between the bands of a rebar.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void ToolBarStrip::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(this);
    // The menu opens without blocking and deletes itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ToolBarStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        makeTexture();
    QWidget::changeEvent(event);
}
