#pragma once

#include "library/AbstractPreferenceDialogs.h"

#include <QDialog>
#include <QPointer>
#include <QtGlobal>

class Document;
class QWidget;

// Opens the two preference dialogs for the document's commands "Preferences
// for New Books" and "Preferences for Current Book", window-modal over the
// owner window. Each call returns at once with its dialog up; the dialog
// stores what the user chose from its own OK and deletes itself when it
// closes. The main window gives the document one of these.
class PreferenceDialogs final : public AbstractPreferenceDialogs
{
    Q_DISABLE_COPY_MOVE(PreferenceDialogs)

public:
    PreferenceDialogs(Document& document, QWidget* owner);
    // A dialog still open goes with us, as it refers to the document.
    ~PreferenceDialogs() override;

    void showNewBookPreferences() override;
    void showCurrentBookPreferences() override;

    // The dialog on show, else null.
    QDialog* openDialog() const { return m_open; }

private:
    // Brings the dialog on show forward; false when there is none.
    bool raiseOpenDialog() const;
    void show(QDialog* dialog);

    Document& m_document;
    QPointer<QWidget> m_owner;
    QPointer<QDialog> m_open;
};
