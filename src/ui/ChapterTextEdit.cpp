/*
 * A plain-text editor whose right-click menu is rebuilt from the main menu's Edit definition on
 * every opening. createEditMenu turns each definition item into an action, and
 * isEditCommandEnabled and runEditCommand answer for the same command numbers. A command neither
 * knows shows disabled and does nothing.
 */
#include "ui/ChapterTextEdit.h"

#include "ui/MenuResources.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>

ChapterTextEdit::ChapterTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // DefaultContextMenu makes Qt call contextMenuEvent below instead of showing the built-in
    // menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QMenu* ChapterTextEdit::createEditMenu(QWidget* parent)
{
    const MenuDef& definition = mainMenuDefinition().at(kEditMenuIndex);
    auto* menu = new QMenu(definition.title, parent);
    for (const MenuItemDef& item : definition.items) {
        // In the menu definition, command 0 marks a separator, so it gets no action.
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        const int command = item.command;
        action->setData(command);
        action->setStatusTip(commandPrompt(command));
        // The enabled state is read once, when the menu is built, and does not follow later
        // changes while it is open.
        action->setEnabled(isEditCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { runEditCommand(command); });
    }
    return menu;
}

bool ChapterTextEdit::isEditCommandEnabled(int command) const
{
    const bool editable = !isReadOnly();
    const bool selection = textCursor().hasSelection();
    switch (command) {
    case FrameCommand::EditUndo:
        return editable && document()->isUndoAvailable();
    case FrameCommand::EditCut:
    case FrameCommand::EditClear:
        return editable && selection;
    case FrameCommand::EditCopy:
        // Copy needs only a selection, so unlike Cut and Clear it stays available in a read-only
        // editor.
        return selection;
    case FrameCommand::EditPaste:
        return editable && canPaste();
    default:
        return false;
    }
}

bool ChapterTextEdit::runEditCommand(int command)
{
    switch (command) {
    case FrameCommand::EditUndo:
        undo();
        return true;
    case FrameCommand::EditCut:
        cut();
        return true;
    case FrameCommand::EditCopy:
        copy();
        return true;
    case FrameCommand::EditPaste:
        paste();
        return true;
    case FrameCommand::EditClear:
        // The returned cursor is a copy, but removing its selection still edits the document
        // itself.
        if (!isReadOnly())
            textCursor().removeSelectedText();
        return true;
    default:
        return false;
    }
}

void ChapterTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens where the mouse is (or at the caret from the keyboard),
    // whatever the selection, and is thrown away once closed.
    QMenu* menu = createEditMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
