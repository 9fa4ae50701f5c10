#pragma once

#include "library/AbstractPreferenceDialogs.h"

#include <QPointer>
#include <QtGlobal>

class Document;
class QWidget;

// Opens the two preference dialogs for the document's commands "Preferences
// for New Books" and "Preferences for Current Book", modally over the owner
// window. The main window gives the document one of these.
class PreferenceDialogs final : public AbstractPreferenceDialogs
{
    Q_DISABLE_COPY_MOVE(PreferenceDialogs)

public:
    PreferenceDialogs(Document& document, QWidget* owner);
    ~PreferenceDialogs() override = default;

    void showNewBookPreferences() override;
    void showCurrentBookPreferences() override;

private:
    Document& m_document;
    QPointer<QWidget> m_owner;
};
