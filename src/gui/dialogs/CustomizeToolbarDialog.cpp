/*
 * Lets the user edit the toolbar's entries with two lists: the left one holds a separator followed
 * by the toolbar's hidden buttons, and the right one holds the toolbar's layout in order. Each
 * edit copies the toolbar's layout, changes the copy and hands it back through apply. fill then
 * rebuilds both lists from the toolbar, so the lists keep no state of their own. Each item carries
 * its command's number in Qt::UserRole, and entryOf reads it back. updateButtons enables the
 * buttons from the rows now chosen.
 */
#include "gui/dialogs/CustomizeToolbarDialog.h"

#include "gui/shell/MainToolBar.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// An item's data: the command's number among the commands, or this for a separator.
constexpr int kSeparatorData = -1;

// Without auto-default, a focused button does not become the default, so Enter keeps pressing
// Close.
QPushButton* makeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CustomizeToolbarDialog::CustomizeToolbarDialog(MainToolBar& toolBar, QWidget* parent)
    : QDialog(parent)
    , m_toolBar(toolBar)
    , m_available(new QListWidget(this))
    , m_current(new QListWidget(this))
    , m_add(makeButton(tr("&Add ->"), this))
    , m_remove(makeButton(tr("<- &Remove"), this))
    , m_up(makeButton(tr("Move &Up"), this))
    , m_down(makeButton(tr("Move &Down"), this))
    , m_reset(makeButton(tr("R&eset"), this))
    , m_close(makeButton(tr("&Close"), this))
{
    setWindowTitle(tr("Customize Toolbar"));
    m_available->setIconSize(QSize(24, 24));
    m_current->setIconSize(QSize(24, 24));
    m_available->setAccessibleName(tr("Available toolbar buttons"));
    m_current->setAccessibleName(tr("Current toolbar buttons"));
    m_close->setDefault(true);

    auto* availableLabel = new QLabel(tr("A&vailable toolbar buttons:"), this);
    availableLabel->setBuddy(m_available);
    auto* currentLabel = new QLabel(tr("&Toolbar buttons:"), this);
    currentLabel->setBuddy(m_current);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(m_close);
    right->addWidget(m_reset);
    right->addSpacing(12);
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addLayout(right, 1, 3);
    resize(560, 340);

    connect(m_add, &QPushButton::clicked, this, &CustomizeToolbarDialog::addChosen);
    connect(m_remove, &QPushButton::clicked, this, &CustomizeToolbarDialog::removeChosen);
    connect(m_up, &QPushButton::clicked, this, &CustomizeToolbarDialog::moveChosenUp);
    connect(m_down, &QPushButton::clicked, this, &CustomizeToolbarDialog::moveChosenDown);
    connect(m_reset, &QPushButton::clicked, this, &CustomizeToolbarDialog::reset);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CustomizeToolbarDialog::addChosen);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &CustomizeToolbarDialog::removeChosen);
    connect(m_available, &QListWidget::currentRowChanged, this, &CustomizeToolbarDialog::updateButtons);
    connect(m_current, &QListWidget::currentRowChanged, this, &CustomizeToolbarDialog::updateButtons);

    fill(0);
}

MenuEntry CustomizeToolbarDialog::entryOf(const QListWidgetItem* item)
{
    // A null item is read as a separator. So is a stored number outside 0 to kCommandCount - 1,
    // which includes the -1 written for separators.
    const int data = item ? item->data(Qt::UserRole).toInt() : kSeparatorData;
    if (data < 0 || data >= kCommandCount)
        return MainToolBar::kSeparator;
    return static_cast<Command>(data);
}

QListWidgetItem* CustomizeToolbarDialog::makeItem(const MenuEntry& command) const
{
    auto* item = new QListWidgetItem;
    // An entry holding no command is the separator.
    if (!command) {
        item->setText(tr("Separator"));
        item->setData(Qt::UserRole, kSeparatorData);
        return item;
    }
    item->setText(commandTip(*command));
    // The icon is copied only when the toolbar has an action for the command; otherwise the item
    // shows its text alone.
    if (const QAction* action = m_toolBar.actionFor(*command))
        item->setIcon(action->icon());
    item->setData(Qt::UserRole, static_cast<int>(*command));
    return item;
}

void CustomizeToolbarDialog::fill(int currentRow)
{
    {
        // Blocking both lists stops currentRowChanged from calling updateButtons on half-built
        // lists. The blockers end with this scope, so updateButtons runs once, on the finished
        // lists.
        const QSignalBlocker blockAvailable(m_available);
        const QSignalBlocker blockCurrent(m_current);
        // The chosen available row is kept across the rebuild and clamped to the new count. For
        // example, if row 4 was chosen and that button was just added, leaving 4 items, row 3 is
        // chosen. The separator's row 0 always exists, so count - 1 is never negative.
        const int availableRow = qMax(0, m_available->currentRow());
        m_available->clear();
        m_available->addItem(makeItem(MainToolBar::kSeparator));
        for (Command command : m_toolBar.hiddenButtons())
            m_available->addItem(makeItem(command));
        m_available->setCurrentRow(qMin(availableRow, m_available->count() - 1));
        m_current->clear();
        for (const MenuEntry& command : m_toolBar.layout())
            m_current->addItem(makeItem(command));
        // With an empty layout no row is set, so the current row stays -1 and Remove, Up and Down
        // are disabled. Otherwise the row is clamped: removing row 2 of 3 leaves 2 items and
        // chooses row 1.
        if (m_current->count() > 0)
            m_current->setCurrentRow(qBound(0, currentRow, m_current->count() - 1));
    }
    updateButtons();
}

void CustomizeToolbarDialog::updateButtons()
{
    const int row = m_current->currentRow();
    // Up needs a row above the chosen one. Down needs a row below it: with 3 entries, row 2
    // disables Down.
    m_add->setEnabled(m_available->currentRow() >= 0);
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_current->count() - 1);
}

void CustomizeToolbarDialog::apply(const QList<MenuEntry>& layout, int currentRow)
{
    // The toolbar is changed first, because fill reads both lists back from the toolbar, not from
    // the copy.
    m_toolBar.setLayout(layout);
    fill(currentRow);
}

void CustomizeToolbarDialog::addChosen()
{
    const QListWidgetItem* chosen = m_available->currentItem();
    if (!chosen)
        return;
    QList<MenuEntry> layout = m_toolBar.layout();
    const int row = m_current->currentRow();
    // With no toolbar row chosen (-1), the entry is appended. Otherwise it is inserted before the
    // chosen one and becomes the chosen row: with row 2 chosen, it lands at 2 and the old entry
    // moves to 3.
    const int at = row < 0 ? static_cast<int>(layout.size()) : row;
    layout.insert(at, entryOf(chosen));
    apply(layout, at);
}

void CustomizeToolbarDialog::removeChosen()
{
    const int row = m_current->currentRow();
    QList<MenuEntry> layout = m_toolBar.layout();
    if (row < 0 || row >= layout.size())
        return;
    // Keeping the same row chooses the entry that followed the removed one; if the last entry was
    // removed, fill's clamp chooses the new last.
    layout.removeAt(row);
    apply(layout, row);
}

void CustomizeToolbarDialog::moveChosenUp()
{
    const int row = m_current->currentRow();
    QList<MenuEntry> layout = m_toolBar.layout();
    // Row 0 cannot move up; a row past the layout is ignored.
    if (row <= 0 || row >= layout.size())
        return;
    layout.swapItemsAt(row, row - 1);
    apply(layout, row - 1);
}

void CustomizeToolbarDialog::moveChosenDown()
{
    const int row = m_current->currentRow();
    QList<MenuEntry> layout = m_toolBar.layout();
    // The last row cannot move down: with 3 entries, row 2 gives 3 >= 3.
    if (row < 0 || row + 1 >= layout.size())
        return;
    layout.swapItemsAt(row, row + 1);
    // The chosen row follows the moved entry.
    apply(layout, row + 1);
}

void CustomizeToolbarDialog::reset()
{
    // After the toolbar's layout is reset, the first entry is chosen.
    m_toolBar.resetLayout();
    fill(0);
}
