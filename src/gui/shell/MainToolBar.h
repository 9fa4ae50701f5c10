#pragma once

#include "gui/shell/MenuResources.h"

#include <QList>
#include <QPointer>
#include <QToolBar>

#include <functional>

class CustomizeToolbarDialog;

// One entry of the toolbar's button table.
struct ToolbarButtonDef
{
    int image = -1; // toolbar image index; -1 for a separator
    MenuEntry command; // none for a separator
    bool shownInitially = true;
};

// The main window's toolbar: labels under 24-pixel images, laid out from the
// button table. The user can add, remove and reorder the table's buttons and
// separators; Reset lays it out as the table again. Nothing is kept between
// runs. The buttons are the main window's own actions (MainActions).
class MainToolBar final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainToolBar)

public:
    // Gives the action of a command.
    using ActionSource = std::function<QAction*(Command command)>;

    // The layout entry that stands for a separator.
    static constexpr MenuEntry kSeparator = std::nullopt;

    MainToolBar(ActionSource actions, QWidget* parent = nullptr);
    ~MainToolBar() override = default;

    // The sixteen entries the toolbar starts with, also the buttons offered
    // when it is customised.
    static const QList<ToolbarButtonDef>& buttonTable();

    // The commands now shown, in order; kSeparator for a separator.
    QList<MenuEntry> layout() const { return m_layout; }

    // Shows `commands` in order; commands not in the table are left out, and
    // each button appears at most once.
    void setLayout(const QList<MenuEntry>& commands);

    // Lays the toolbar out as the table.
    void resetLayout();

    // The commands of the table not shown now, in table order.
    QList<Command> hiddenButtons() const;

    // Opens the customise dialog (it returns at once; the dialog stays until
    // closed); "Customize..." in the context menu runs it.
    void customize();
    QAction* customizeAction() const { return m_customizeAction; }

    QAction* actionFor(Command command) const { return m_actions(command); }

signals:
    void layoutChanged();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static bool isTableCommand(Command command);

    ActionSource m_actions;
    QList<MenuEntry> m_layout;
    QAction* m_customizeAction;
    QPointer<CustomizeToolbarDialog> m_customizeDialog;
};
