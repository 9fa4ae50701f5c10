#pragma once

#include "LibraryTestSupport.h"

#include "cli/common/LibraryCommandLine.h"
#include "library/LibraryDataFile.h"

#include <QFileInfo>
#include <QTextStream>

// The bytes the program writes for `library`.
inline QByteArray formatted(Library library)
{
    return LibraryDataFile::format(library);
}

struct CommandResult
{
    int status = 0;
    QString out;
    QString err;
};

// Runs a library command of the command-line tool on `dataFile`, with the
// configuration file beside it.
inline CommandResult runLibraryCommand(QStringList arguments, const QString& dataFile)
{
    arguments << QStringLiteral("--library") << dataFile << QStringLiteral("--conf")
              << QFileInfo(dataFile).path() + QStringLiteral("/quill.cnf");
    CommandResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = LibraryCommandLine::run(arguments, out, err);
    return result;
}
