#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt core application (translations,
// codecs) made once, and a private folder for the files the parsers read.

// The input as bytes (copied: the parsers may keep them).
QByteArray fuzzBytes(const uint8_t* data, size_t size);

// A folder of this process's own, made on first use and removed at exit.
QString fuzzFolder();

// Writes `bytes` to `name` in the private folder; its path.
QString fuzzFile(const QString& name, const QByteArray& bytes);
