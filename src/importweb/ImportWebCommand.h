#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "import-web URL --book B [--all]": imports the page at URL into book B as a
// new chapter, or with --all that page and every web page it links to, through
// the web import dialog's own code on the offscreen platform (no display
// needed). Prints one line per chapter made; refuses while the desktop program
// or another writing command runs. quillomat-cli hands the command to the
// helper program this runs in (ImportWebLauncher).
class ImportWebCommand final
{
public:
    // Runs the command; `arguments` start with "import-web". Needs a QApplication. Returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
