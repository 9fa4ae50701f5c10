#pragma once

#include <QString>
#include <QTemporaryFile>

// A file an outside tool writes, made under a hidden temporary name beside its
// target (".name-XXXXXX.part") and put in the target's place in one step only
// when complete: a failed, cancelled or killed run never leaves a file under
// the target's name, and an older file there stays until the new one replaces
// it. The temporary file goes with this object unless committed.
//
// While this object lives it holds an exclusive lock on its temporary file
// (the tool opens the same file again and writes it; the lock stays on our
// descriptor), so that removeStale() can tell the leftovers of a killed
// process from files still being written.
class ToolOutputFile final
{
public:
    explicit ToolOutputFile(const QString& target);
    Q_DISABLE_COPY_MOVE(ToolOutputFile)

    // False when the target's folder cannot be written.
    bool isValid() const { return m_valid; }
    QString path() const { return m_temp.fileName(); }
    QString target() const { return m_target; }

    // Makes the finished file an ordinary one (readable as the user's umask
    // allows, where the temporary one was private), writes it to disk and
    // renames it over the target. False when that failed; the temporary file
    // is then removed.
    bool commit();

    // Removes the temporary files that killed processes left for `target`:
    // those whose lock is free and that nothing changed for a minute (a lock
    // alone is not enough on file systems where locks do nothing). A file
    // being written by any process stays. Returns how many went.
    static int removeStale(const QString& target);

private:
    QString m_target;
    QTemporaryFile m_temp;
    bool m_valid = false;
};
