#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The one way the program saves a file the user cares about. The content goes
// into a temporary file beside the target, every write and the final flush are
// checked, and only then is the temporary file renamed over the target. On any
// failure the target stays exactly as it was and false is returned; `errorText`
// (when given) receives the system's reason.
//
// Qt's QSaveFile alone is not enough: its commit() does not report a failed
// flush of the write buffer, which is how a full disk usually shows, and would
// rename a short file over a good one.

// Where the content a save replaces is kept, for backups and for files that
// were not read completely. It is kept just before the new content takes the
// target's name, so the save stays one rename and a save that fails keeps
// nothing.
struct KeepPrevious
{
    QString path; // empty: the old content is not kept
    bool required = false; // when it cannot be kept, the save fails (else it goes on without)
};

// Writes whatever `writeContent` writes into the device; `writeContent` returns
// false when it could not produce the content.
bool saveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writeContent,
    QString* errorText = nullptr, const KeepPrevious& keepPrevious = {});

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// Keeps the file at `from` as it is now under the new name `to` (created with
// its folder; never over an existing file): a second link to the same bytes
// where the file system allows it, which costs nothing and works on a full
// disk, else a copy saved as above. Everything that saves goes through a new
// file and a rename, so the kept bytes never change afterwards.
bool keepFileCopy(const QString& from, const QString& to, QString* errorText = nullptr);

// Copies the rest of `from` into `to`; false when a read or write failed. For
// saving a copy of a file: saveFileAtomically(path, [&](QIODevice& out) { return copyContent(in, out); }).
bool copyContent(QIODevice& from, QIODevice& to);
