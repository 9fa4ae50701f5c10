#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The largest text file read for speaking: many books' worth.
inline constexpr qint64 kMaxTextFileBytes = 64LL * 1024 * 1024;

// Decodes a text file's bytes: a UTF-8 or UTF-16 byte-order mark decides;
// otherwise valid UTF-8 is taken as such, and anything else as Windows-1252,
// so old files keep their accents.
QString decodeEditorText(const QByteArray& bytes);

// Encodes text for saving: UTF-8, lines ended by CR LF.
QByteArray encodeEditorText(const QString& text);
