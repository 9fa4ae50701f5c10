#pragma once

#include "library/IPreferenceDialogs.h"

#include <QPointer>
#include <QtGlobal>

class CVelmoro_KELDoc;
class QWidget;

// Opens the two preference dialogs for the document's commands "Preferences
// for New Books" and "Preferences for Current Book", modally over the owner
// window. The main window gives the document one of these.
class CPreferenceDialogs final : public IPreferenceDialogs
{
    Q_DISABLE_COPY_MOVE(CPreferenceDialogs)

public:
    CPreferenceDialogs(CVelmoro_KELDoc& document, QWidget* owner);
    ~CPreferenceDialogs() override = default;

    void showNewBookPreferences() override;
    void showCurrentBookPreferences() override;

private:
    CVelmoro_KELDoc& m_document;
    QPointer<QWidget> m_owner;
};
