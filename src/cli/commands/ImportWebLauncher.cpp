/*
 * Replaces this process with a helper program taken from the helper program folder, keeping the
 * given arguments, and prints why when that fails.
 */
#include "cli/commands/ImportWebLauncher.h"

#include "base/ProgramFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

QString ImportWebLauncher::usage()
{
    return QCoreApplication::translate("ImportWebCommand",
        "Web import:\n"
        "  import-web URL --book BOOK [--all]   import the page as a new chapter of the book (its index or\n"
        "                                       title); --all also imports every web page it links to\n");
}

int ImportWebLauncher::exec(char* argv[])
{
    // The helper's place comes from where this program is, never from its
    // arguments or environment.
    const QString helper = helperProgramFolder() + u"/quillomat-import-web"_s;
    const QByteArray path = QFile::encodeName(helper);
    // The helper sees its own path as its name. `path` stays alive until execv, which returns only
    // on failure.
    argv[0] = const_cast<char*>(path.constData());
    ::execv(path.constData(), argv);
    // errno is read at once, before the stream and translation calls can change it.
    const int error = errno;
    QTextStream(stderr)
        << QCoreApplication::translate("ImportWebCommand", "Cannot run %1: %2").arg(helper, qt_error_string(error))
        << '\n';
    return 1;
}
