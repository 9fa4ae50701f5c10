/*
 * Builds the main window's toolbar from a fixed table of commands and separators, taking each
 * button's QAction from the ActionSource callback given at construction. setLayout filters a
 * requested list down to table commands, drops repeated commands, rebuilds the bar and stores the
 * accepted list in m_layout, which layout() and hiddenButtons() read back. resetLayout feeds
 * setLayout the table's initially shown entries. The customise dialog opens from the context-menu
 * action or from a double click on empty bar space, and only one exists at a time.
 */
#include "gui/shell/MainToolBar.h"

#include "gui/dialogs/CustomizeToolbarDialog.h"
#include "gui/shell/MenuResources.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

MainToolBar::MainToolBar(ActionSource actions, QWidget* parent)
    : QToolBar(tr("Toolbar"), parent)
    , m_actions(std::move(actions))
    , m_customizeAction(new QAction(tr("Customize..."), this))
{
    setObjectName(u"MainToolBar"_s);
    setAccessibleName(tr("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_customizeAction->setStatusTip(tr("Add, remove or reorder the toolbar buttons"));
    connect(m_customizeAction, &QAction::triggered, this, &MainToolBar::customize);
    // The toolbar's own first child, the button that shows the buttons that do
    // not fit, has no text for a screen reader to read.
    if (auto* more = findChild<QToolButton*>(u"qt_toolbar_ext_button"_s))
        more->setAccessibleName(tr("More toolbar buttons"));
    // Without this call the bar and m_layout stay empty, so hiddenButtons would list every table
    // command.
    resetLayout();
}

const QList<ToolbarButtonDef>& MainToolBar::buttonTable()
{
    // Sixteen entries: eight commands, each followed by a separator, with image indexes 0 to 7 in
    // order. Every entry has shownInitially set, so resetLayout shows all of them.
    static const QList<ToolbarButtonDef> table {
        {0, Command::NewBook, true},
        {-1, kSeparator, true},
        {1, Command::DeleteBook, true},
        {-1, kSeparator, true},
        {2, Command::NewChapter, true},
        {-1, kSeparator, true},
        {3, Command::DeleteChapter, true},
        {-1, kSeparator, true},
        {4, Command::SaveData, true},
        {-1, kSeparator, true},
        {5, Command::Play, true},
        {-1, kSeparator, true},
        {6, Command::Stop, true},
        {-1, kSeparator, true},
        {7, Command::ImportBook, true},
        {-1, kSeparator, true},
    };
    return table;
}

bool MainToolBar::isTableCommand(Command command)
{
    // A separator entry holds an empty optional, which never equals a Command, so only real
    // commands match.
    for (const ToolbarButtonDef& entry : buttonTable()) {
        if (entry.command == command)
            return true;
    }
    return false;
}

void MainToolBar::setLayout(const QList<MenuEntry>& commands)
{
    QList<MenuEntry> layout;
    for (const MenuEntry& command : commands) {
        // Separators always pass, even repeated ones. For example, [Play, separator, Play, Exit,
        // separator] becomes [Play, separator, separator]: the second Play is a repeat and Exit is
        // not in the table.
        if (command && (!isTableCommand(*command) || layout.contains(command)))
            continue;
        layout.append(command);
    }
    clear();
    for (const MenuEntry& command : std::as_const(layout)) {
        if (!command) {
            addSeparator();
        } else if (QAction* action = m_actions(*command)) {
            addAction(action);
            // Named after the label under its image, without the mnemonic.
            if (QWidget* button = widgetForAction(action))
                button->setAccessibleName(QString(action->iconText()).remove(u'&'));
        }
    }
    // Stores the filtered list, so layout() returns what was accepted rather than what the caller
    // asked for.
    m_layout = layout;
    emit layoutChanged();
}

void MainToolBar::resetLayout()
{
    QList<MenuEntry> layout;
    for (const ToolbarButtonDef& entry : buttonTable()) {
        if (entry.shownInitially)
            layout.append(entry.command);
    }
    setLayout(layout);
}

QList<Command> MainToolBar::hiddenButtons() const
{
    QList<Command> hidden;
    for (const ToolbarButtonDef& entry : buttonTable()) {
        // The check on entry.command skips separators, so only commands can count as hidden.
        if (entry.command && !m_layout.contains(entry.command))
            hidden.append(*entry.command);
    }
    return hidden;
}

void MainToolBar::customize()
{
    // One dialog at a time; each change shows on the toolbar at once, so
    // there is nothing to collect when it closes.
    if (m_customizeDialog) {
        m_customizeDialog->raise();
        m_customizeDialog->activateWindow();
        return;
    }
    auto* dialog = new CustomizeToolbarDialog(*this, window());
    // Deleting the dialog on close clears the guarded m_customizeDialog, so the next call makes a
    // new dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_customizeDialog = dialog;
    // open() returns at once, so the constructor's caller and the context menu are not blocked.
    dialog->open();
}

void MainToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double-clicking the bar outside its buttons opens the customise dialog.
    if (event->button() == Qt::LeftButton && !actionAt(event->position().toPoint())) {
        customize();
        return;
    }
    // Every other double click, including those on a button, gets the base behaviour.
    QToolBar::mouseDoubleClickEvent(event);
}
