#pragma once

#include <QString>

class QIODevice;

// Tagged text lines: an indentation, <tag>value</tag>, CR LF. The library data
// file and the configuration file are made of these lines.

// Writes one tagged line. The caller's field is normalised in place: an empty
// value becomes one blank, otherwise it is trimmed and any line break inside it
// becomes a blank so the value cannot break the line format. Level 1 indents by
// two blanks, level 2 by four, any other level not at all.
// Returns false when the device refused the write.
bool writeTaggedValue(QIODevice& file, const QString& tag, QString& value, int level);

// When `line` carries the opening tag (case-sensitive, anywhere in the line),
// removes every opening and closing tag, trims whitespace, leaves the value in
// `line` and returns true; otherwise leaves `line` unchanged and returns false.
bool readTaggedValue(QString& line, const QString& tag);

// Writes `text` followed by CR LF in UTF-8. Returns false when the write failed.
bool writeTextLine(QIODevice& file, const QString& text);
