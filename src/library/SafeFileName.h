#pragma once

#include <QString>

// Makes a file name from a title: '/', NUL and control characters become '_',
// a name that is empty or only dots is replaced by underscores, and the name
// is shortened (never splitting a character) so that it and `suffix` fit the
// file system's 255-byte limit. The result can never leave the folder it is
// joined to. Every file name made from a title goes through here.
QString sanitiseFileName(const QString& title, const QString& suffix = {});
