#pragma once

#include "gui/shell/MenuResources.h"

#include <QDialog>

class MainToolBar;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The toolbar's customise dialog: the buttons not shown (and a separator,
// always) on the left, the toolbar's buttons in order on the right. Each
// change shows on the toolbar at once; Reset restores the original layout.
class CustomizeToolbarDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomizeToolbarDialog)

public:
    explicit CustomizeToolbarDialog(MainToolBar& toolBar, QWidget* parent = nullptr);
    ~CustomizeToolbarDialog() override = default;

    QListWidget* availableList() const { return m_available; }
    QListWidget* currentList() const { return m_current; }

    // The command (or separator) an item of either list stands for.
    static MenuEntry entryOf(const QListWidgetItem* item);

    // Adds the chosen available entry before the chosen toolbar entry (at the end without one).
    void addChosen();
    // Removes the chosen toolbar entry.
    void removeChosen();
    void moveChosenUp();
    void moveChosenDown();
    void reset();

private:
    void fill(int currentRow);
    void updateButtons();
    QListWidgetItem* makeItem(const MenuEntry& command) const;
    void apply(const QList<MenuEntry>& layout, int currentRow);

    MainToolBar& m_toolBar;
    QListWidget* m_available;
    QListWidget* m_current;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_reset;
    QPushButton* m_close;
};
