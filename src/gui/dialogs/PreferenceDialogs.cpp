#include "gui/dialogs/PreferenceDialogs.h"

#include "gui/dialogs/BookPreferencesDialog.h"
#include "gui/dialogs/OptionsDialog.h"

#include <QWidget>

PreferenceDialogs::PreferenceDialogs(Document& document, QWidget* owner)
    : m_document(document)
    , m_owner(owner)
{
}

PreferenceDialogs::~PreferenceDialogs()
{
    delete m_open;
}

void PreferenceDialogs::showNewBookPreferences()
{
    // The dialog applies and saves what the user chose; its result is of no interest here.
    if (!raiseOpenDialog())
        show(new OptionsDialog(m_document, m_owner));
}

void PreferenceDialogs::showCurrentBookPreferences()
{
    if (!raiseOpenDialog())
        show(new BookPreferencesDialog(m_document, m_owner));
}

bool PreferenceDialogs::raiseOpenDialog() const
{
    if (!m_open)
        return false;
    m_open->raise();
    m_open->activateWindow();
    return true;
}

void PreferenceDialogs::show(QDialog* dialog)
{
    // Window-modal: what is current cannot move while the dialog is up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_open = dialog;
    dialog->open();
}
