#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QVBoxLayout;

// The strip of bands above the main window's client area: the menu bar, then
// the toolbar in a row of its own, on a textured background. Right-clicking it
// offers every band that has a title, to hide or show it.
class ToolBarStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolBarStrip)

public:
    explicit ToolBarStrip(QWidget* parent = nullptr);
    ~ToolBarStrip() override = default;

    // Adds `band` in a new row below the others. A band with a title can be
    // hidden and shown from the context menu; one without is always shown.
    void addBand(QWidget* band, const QString& title = {});

    void setBandVisible(QWidget* band, bool visible);
    bool isBandVisible(const QWidget* band) const;

    // An extra item for the context menu, listed below the bands.
    void addContextAction(QAction* action);

    // The context menu (the caller owns it).
    QMenu* createContextMenu(QWidget* parent);

signals:
    void bandVisibilityChanged(QWidget* band, bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Band
    {
        QPointer<QWidget> widget;
        QString title;
    };

    void makeTexture();

    QVBoxLayout* m_layout;
    QList<Band> m_bands;
    QList<QPointer<QAction>> m_contextActions;
    QPixmap m_texture;
};
