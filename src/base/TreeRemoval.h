#pragma once

#include <QCoreApplication>
#include <QString>

// Removes a folder with everything in it, however deep it nests: each folder
// is opened from its parent's descriptor, so no path grows past the system's
// limit, and links are removed, never followed. Says when anything is left.
class TreeRemoval final
{
    Q_DECLARE_TR_FUNCTIONS(TreeRemoval)

public:
    // True when `folder` is gone (or never was); false with `error` naming
    // what could not be removed.
    static bool remove(const QString& folder, QString* error = nullptr);
};
