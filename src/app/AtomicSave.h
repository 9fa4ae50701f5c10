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

// Writes whatever `writeContent` writes into the device; `writeContent` returns
// false when it could not produce the content.
bool saveFileAtomically(
    const QString& path, const std::function<bool(QIODevice&)>& writeContent, QString* errorText = nullptr);

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);
