#include "ui/PreferenceDialogs.h"

#include "ui/BookPreferencesDialog.h"
#include "ui/OptionsDialog.h"

#include <QWidget>

PreferenceDialogs::PreferenceDialogs(Document& document, QWidget* owner)
    : m_document(document)
    , m_owner(owner)
{
}

void PreferenceDialogs::showNewBookPreferences()
{
    // The dialog applies and saves what the user chose; its result is of no interest here.
    OptionsDialog dialog(m_document, m_owner);
    dialog.exec();
}

void PreferenceDialogs::showCurrentBookPreferences()
{
    BookPreferencesDialog dialog(m_document, m_owner);
    dialog.exec();
}
