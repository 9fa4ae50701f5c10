#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QTextStream;

// "export-epub BOOK --out FILE.epub [--sync sentence|word] [--jobs N]":
// renders the chapters whose audio is missing or out of date, then makes a
// read-along EPUB 3 book whose text is lit in step with its audio. Progress
// lines go to the error stream; an interrupt (Ctrl+C) leaves no partial file.
class ExportEpubCommand final
{
    Q_DECLARE_TR_FUNCTIONS(ExportEpubCommand)

public:
    static bool isExportEpubCommand(const QString& command);
    static QString usage();
    // `arguments` start with the command's name; returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
