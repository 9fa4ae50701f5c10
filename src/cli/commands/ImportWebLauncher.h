#pragma once

#include <QString>

// "import-web" runs in a helper program of its own (quillomat-import-web, in
// the helper program folder), so that only it loads the embedded browser.
// quillomat-cli becomes that program, with the same arguments, output and
// exit status.
class ImportWebLauncher final
{
public:
    static bool isImportWebCommand(const QString& command) { return command == QLatin1String("import-web"); }

    // Replaces this process with the helper, handing it `argv` after the
    // program's name; returns (the exit status 1) only when the helper cannot
    // be run, after saying why on standard error.
    static int exec(char* argv[]);

    static QString usage();
};
