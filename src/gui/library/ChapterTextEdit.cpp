/*
 * A plain text editor whose right-button menu is built from the main menu's Edit definition. Each
 * item stores its Command as action data, takes its enabled state from isEditCommandEnabled, and
 * runs through runEditCommand. editAction finds an item again by that data.
 */
#include "gui/library/ChapterTextEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>

ChapterTextEdit::ChapterTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // The default policy sends right-clicks to the contextMenuEvent override below instead of the
    // base class's standard menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QMenu* ChapterTextEdit::createEditMenu(QWidget* parent)
{
    // The menu bar's "&Edit" popup, with actions of its own: these act on
    // this editor and follow its state, while the menu bar's stay off.
    const MenuDef& definition = mainMenuDefinition().at(kEditMenuIndex);
    auto* menu = new QMenu(definition.title, parent);
    for (const MenuEntry& item : definition.items) {
        // An empty entry in the definition stands for a separator.
        if (!item) {
            menu->addSeparator();
            continue;
        }
        const Command command = *item;
        QAction* action = menu->addAction(commandText(command));
        // The command kept as an int is what editAction compares, so the data must stay the cast
        // enum value.
        action->setData(static_cast<int>(command));
        action->setStatusTip(commandPrompt(command));
        action->setShortcut(commandKeyHint(command));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        // The state is read once, when the menu is built, and is not updated while it is open.
        action->setEnabled(isEditCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { runEditCommand(command); });
    }
    return menu;
}

QAction* ChapterTextEdit::editAction(const QMenu* menu, Command command)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == static_cast<int>(command))
            return action;
    }
    return nullptr;
}

bool ChapterTextEdit::isEditCommandEnabled(Command command) const
{
    const bool editable = !isReadOnly();
    // Copy needs only a selection, so it works on a read-only editor. Undo, Cut, Delete and Paste
    // also need the editor to be writable. Any other command is off.
    const bool selection = textCursor().hasSelection();
    if (command == Command::Undo)
        return editable && document()->isUndoAvailable();
    if (command == Command::Cut || command == Command::DeleteText)
        return editable && selection;
    if (command == Command::Copy)
        return selection;
    if (command == Command::Paste)
        return editable && canPaste();
    return false;
}

bool ChapterTextEdit::runEditCommand(Command command)
{
    // DeleteText removes the selection without touching the clipboard, unlike Cut.
    if (command == Command::Undo)
        undo();
    else if (command == Command::Cut)
        cut();
    else if (command == Command::Copy)
        copy();
    else if (command == Command::Paste)
        paste();
    else if (command == Command::DeleteText)
        removeSelection();
    else
        return false;
    return true;
}

void ChapterTextEdit::removeSelection()
{
    if (!isReadOnly())
        textCursor().removeSelectedText();
}

void ChapterTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens where the mouse is (or at the caret from the keyboard),
    // whatever the selection, and is thrown away once closed.
    QMenu* menu = createEditMenu(this);
    // A new menu is built for every right-click, so each one must free itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
