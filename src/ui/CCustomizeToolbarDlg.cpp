/*
 * Lets the user edit the main toolbar's buttons in two lists: the available buttons (a separator
 * first, then the toolbar's hidden buttons) and the current layout. Every edit copies Layout(),
 * changes the copy, hands it to SetLayout through Apply and rebuilds both lists with Fill, so the
 * toolbar holds the state, not the lists. UpdateButtons enables each button from the rows chosen.
 */
#include "ui/CCustomizeToolbarDlg.h"

#include "ui/CMainToolBar.h"
#include "ui/MenuResources.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* MakeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Not auto-default, so Enter presses only Close, the one default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CCustomizeToolbarDlg::CCustomizeToolbarDlg(CMainToolBar& toolBar, QWidget* parent)
    : QDialog(parent)
    , m_toolBar(toolBar)
    , m_available(new QListWidget(this))
    , m_current(new QListWidget(this))
    , m_add(MakeButton(u"&Add ->"_s, this))
    , m_remove(MakeButton(u"<- &Remove"_s, this))
    , m_up(MakeButton(u"Move &Up"_s, this))
    , m_down(MakeButton(u"Move &Down"_s, this))
    , m_reset(MakeButton(u"R&eset"_s, this))
    , m_close(MakeButton(u"&Close"_s, this))
{
    setWindowTitle(u"Customize Toolbar"_s);
    m_available->setIconSize(QSize(24, 24));
    m_current->setIconSize(QSize(24, 24));
    m_available->setAccessibleName(u"Available toolbar buttons"_s);
    m_current->setAccessibleName(u"Current toolbar buttons"_s);
    m_close->setDefault(true);

    auto* availableLabel = new QLabel(u"A&vailable toolbar buttons:"_s, this);
    availableLabel->setBuddy(m_available);
    auto* currentLabel = new QLabel(u"&Toolbar buttons:"_s, this);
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

    connect(m_add, &QPushButton::clicked, this, &CCustomizeToolbarDlg::AddChosen);
    connect(m_remove, &QPushButton::clicked, this, &CCustomizeToolbarDlg::RemoveChosen);
    connect(m_up, &QPushButton::clicked, this, &CCustomizeToolbarDlg::MoveChosenUp);
    connect(m_down, &QPushButton::clicked, this, &CCustomizeToolbarDlg::MoveChosenDown);
    connect(m_reset, &QPushButton::clicked, this, &CCustomizeToolbarDlg::Reset);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CCustomizeToolbarDlg::AddChosen);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &CCustomizeToolbarDlg::RemoveChosen);
    connect(m_available, &QListWidget::currentRowChanged, this, &CCustomizeToolbarDlg::UpdateButtons);
    connect(m_current, &QListWidget::currentRowChanged, this, &CCustomizeToolbarDlg::UpdateButtons);

    Fill(0);
}

QListWidgetItem* CCustomizeToolbarDlg::MakeItem(int command) const
{
    auto* item = new QListWidgetItem;
    // A separator gets text only, but stores kSeparator as its command like any other item; Fill
    // always puts it back at the top, so it can be added again and again.
    if (command == CMainToolBar::kSeparator) {
        item->setText(u"Separator"_s);
    } else {
        const QAction* action = m_toolBar.ActionFor(command);
        item->setText(CommandTip(command));
        // A command without an action still gets its tip text, only without an icon.
        if (action)
            item->setIcon(action->icon());
    }
    item->setData(Qt::UserRole, command);
    return item;
}

void CCustomizeToolbarDlg::Fill(int currentRow)
{
    {
        // Signals are blocked while both lists are cleared and refilled, so currentRowChanged does
        // not call UpdateButtons on half-built lists; UpdateButtons runs once after the blockers
        // go out of scope.
        const QSignalBlocker blockAvailable(m_available);
        const QSignalBlocker blockCurrent(m_current);
        // The available row is kept across the refill and clamped to the new count: if row 3 was
        // chosen and only 2 items remain, row 1 is chosen. No selection (-1) becomes 0, the
        // separator.
        const int availableRow = qMax(0, m_available->currentRow());
        m_available->clear();
        m_available->addItem(MakeItem(CMainToolBar::kSeparator));
        for (int command : m_toolBar.HiddenButtons())
            m_available->addItem(MakeItem(command));
        m_available->setCurrentRow(qMin(availableRow, m_available->count() - 1));
        m_current->clear();
        for (int command : m_toolBar.Layout())
            m_current->addItem(MakeItem(command));
        // An empty layout leaves no row chosen, which disables Remove, Up and Down.
        if (m_current->count() > 0)
            m_current->setCurrentRow(qBound(0, currentRow, m_current->count() - 1));
    }
    UpdateButtons();
}

void CCustomizeToolbarDlg::UpdateButtons()
{
    const int row = m_current->currentRow();
    m_add->setEnabled(m_available->currentRow() >= 0);
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // Down needs a row below the chosen one: with 4 items, row 3 disables it.
    m_down->setEnabled(row >= 0 && row < m_current->count() - 1);
}

void CCustomizeToolbarDlg::Apply(const QList<int>& layout, int currentRow)
{
    m_toolBar.SetLayout(layout);
    Fill(currentRow);
}

void CCustomizeToolbarDlg::AddChosen()
{
    const QListWidgetItem* chosen = m_available->currentItem();
    if (!chosen)
        return;
    QList<int> layout = m_toolBar.Layout();
    const int row = m_current->currentRow();
    // With nothing chosen in the toolbar list the button goes to the end. Otherwise it is inserted
    // before the chosen one. Either way the new button is the row chosen afterwards.
    const int at = row < 0 ? static_cast<int>(layout.size()) : row;
    layout.insert(at, chosen->data(Qt::UserRole).toInt());
    Apply(layout, at);
}

void CCustomizeToolbarDlg::RemoveChosen()
{
    const int row = m_current->currentRow();
    QList<int> layout = m_toolBar.Layout();
    // Bounds come from the toolbar's layout. Afterwards the same row stays chosen and Fill clamps
    // it, so removing the last of 3 buttons chooses row 1.
    if (row < 0 || row >= layout.size())
        return;
    layout.removeAt(row);
    Apply(layout, row);
}

void CCustomizeToolbarDlg::MoveChosenUp()
{
    const int row = m_current->currentRow();
    QList<int> layout = m_toolBar.Layout();
    if (row <= 0 || row >= layout.size())
        return;
    layout.swapItemsAt(row, row - 1);
    // The selection follows the moved button.
    Apply(layout, row - 1);
}

void CCustomizeToolbarDlg::MoveChosenDown()
{
    const int row = m_current->currentRow();
    QList<int> layout = m_toolBar.Layout();
    if (row < 0 || row + 1 >= layout.size())
        return;
    layout.swapItemsAt(row, row + 1);
    Apply(layout, row + 1);
}

void CCustomizeToolbarDlg::Reset()
{
    m_toolBar.ResetLayout();
    // After a reset the first button is chosen again.
    Fill(0);
}
