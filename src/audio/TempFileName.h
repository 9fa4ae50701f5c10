#pragma once

#include <QString>

// Creates a new empty file "KEL" + four hex digits + ".tmp" in the folder of
// `path` and returns its path; empty when none could be made.
QString makeTempFileName(const QString& path);
