#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "import-web URL --book B [--all]": imports the page at URL into book B as a
// new chapter, or with --all that page and every web page it links to, through
// the web import dialog's own code on the offscreen platform (no display
// needed). Prints one line per chapter made; refuses while the desktop program
// or another writing command runs.
class ImportWebCommand final
{
public:
    static bool isImportWebCommand(const QString& command) { return command == QLatin1String("import-web"); }

    // Runs the command; `arguments` start with "import-web". Needs a QApplication. Returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString usage();
};
