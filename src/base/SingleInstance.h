#pragma once

#include <QString>
#include <QtGlobal>

// The name of the lock that the desktop program holds while it runs.
inline constexpr char kSingleInstanceLockName[] = "phkXnhr_Zpjirhmi";

// Makes sure only one copy of the program runs for a user: an exclusive lock on
// a file in the user's runtime folder. The kernel drops the lock when its owner
// ends, however it ends, so a copy that was killed never blocks the next start.
class SingleInstance final
{
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // `name` names the lock file; `waitMs` is how long to wait for a running copy to let go.
    explicit SingleInstance(const QString& name, int waitMs = 10);
    ~SingleInstance();

    // True when this process holds the lock. When the lock file cannot be
    // created at all the program runs as if it were the only copy.
    bool isOnlyInstance() const { return m_isOnly; }

    // Path of the lock file.
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_isOnly = true;
};
