#pragma once

#include <QByteArray>
#include <QString>

// Decodes a text file's bytes: a UTF-8 or UTF-16 byte-order mark decides;
// otherwise valid UTF-8 is taken as such, and anything else as Windows-1252,
// so old files keep their accents.
QString decodeEditorText(const QByteArray& bytes);

// Encodes text for saving: UTF-8, lines ended by CR LF.
QByteArray encodeEditorText(const QString& text);
