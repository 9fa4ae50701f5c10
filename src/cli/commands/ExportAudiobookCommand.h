#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "export-audiobook BOOK --out FILE.m4b [--cover IMAGE]": renders the chapters
// whose audio is missing or out of date, then joins every chapter in order into
// one M4B with a chapter mark per chapter and the book's tags. Progress lines go
// to the error stream; an interrupt (Ctrl+C) leaves no partial file.
class ExportAudiobookCommand final
{
public:
    static bool isExportCommand(const QString& command);
    static QString usage();
    // `arguments` start with the command's name; returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
