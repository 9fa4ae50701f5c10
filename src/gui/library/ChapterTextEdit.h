#pragma once

#include "gui/shell/MenuResources.h"

#include <QPlainTextEdit>

class QMenu;

// The chapter editor: a plain text editor whose right-button menu is the
// main menu's "&Edit" popup (undo, cut, copy, paste, delete), opened where the
// mouse is and acting on this editor.
class ChapterTextEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChapterTextEdit)

public:
    explicit ChapterTextEdit(QWidget* parent = nullptr);
    ~ChapterTextEdit() override = default;

    // Builds the edit popup; its items act on this editor.
    QMenu* createEditMenu(QWidget* parent);

    // The item of `menu` (made by createEditMenu) that runs `command`, or nullptr.
    static QAction* editAction(const QMenu* menu, Command command);

    // Runs one of the five edit commands on this editor; false for any other command.
    bool runEditCommand(Command command);

    // Whether an edit command can run now.
    bool isEditCommandEnabled(Command command) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void removeSelection();
};
