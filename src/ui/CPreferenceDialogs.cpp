#include "ui/CPreferenceDialogs.h"

#include "ui/CBookPrefsDlg.h"
#include "ui/COptionsDlg.h"

#include <QWidget>

CPreferenceDialogs::CPreferenceDialogs(CVelmoro_KELDoc& document, QWidget* owner)
    : m_document(document)
    , m_owner(owner)
{
}

void CPreferenceDialogs::showNewBookPreferences()
{
    // The dialog applies and saves what the user chose; its result is of no interest here.
    COptionsDlg dialog(m_document, m_owner);
    dialog.exec();
}

void CPreferenceDialogs::showCurrentBookPreferences()
{
    CBookPrefsDlg dialog(m_document, m_owner);
    dialog.exec();
}
