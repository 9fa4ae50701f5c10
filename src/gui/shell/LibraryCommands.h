#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Document;
class QDialog;
class QWidget;

// The library commands that ask the user first: New Chapter and Insert New
// Chapter (a book must be chosen), Delete Chapter and Delete Book (which files
// go too) and Export To Html (where to). Each asks through a window-modal
// dialog shown with open(), never a loop of its own, then calls the document's
// operation. A delete acts on the chapter or book that was chosen when the
// command was given, whatever is current when the answer comes.
class LibraryCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryCommands)

public:
    // `window` (none in some tests) owns the dialogs.
    LibraryCommands(Document& document, QWidget* window, QObject* parent);
    ~LibraryCommands() override = default;

    void newChapter();
    void insertNewChapter();
    void deleteChapter();
    void deleteBook();
    void exportToHtml();

    // The question on show, if any (for tests and the accessibility check).
    QDialog* pendingDialog() const { return m_pending; }

private:
    // Shows `dialog` window-modal, deleted when closed; false (and nothing
    // shown) when the program runs unattended, which answers Cancel.
    bool ask(QDialog* dialog, const QString& what);

    Document& m_document;
    QWidget* m_window;
    QPointer<QDialog> m_pending;
};
