#pragma once

// The preference dialogs as the document sees them. The user interface gives
// the document an implementation; without one the two commands are disabled.
class AbstractPreferenceDialogs
{
public:
    virtual ~AbstractPreferenceDialogs() = default;

    // Shows the Options dialog for new books and returns; the dialog applies and saves the defaults itself.
    virtual void showNewBookPreferences() = 0;

    // Shows the preferences of the current book and returns; the dialog applies them to every
    // chapter of the book and to the default voice, saves the configuration and
    // calls SaveAndNotify.
    virtual void showCurrentBookPreferences() = 0;

protected:
    AbstractPreferenceDialogs() = default;
    AbstractPreferenceDialogs(const AbstractPreferenceDialogs&) = default;
    AbstractPreferenceDialogs& operator=(const AbstractPreferenceDialogs&) = default;
};
