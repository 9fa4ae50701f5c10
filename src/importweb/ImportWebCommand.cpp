/*
 * Runs the import-web command: it parses the options, opens the library, selects the book and
 * drives a web import dialog without a user. It waits in local event loops for the first page and,
 * with --all, for the whole import. Each loop is stopped either by the browser's page signal, by
 * the dialog closing, or by a single-shot timer. Chapters added past the count taken before the
 * import are printed one per line. Any message, unsaved change or empty result gives exit status
 * 1.
 */
#include "importweb/ImportWebCommand.h"

#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryCommandLine.h"
#include "cli/common/LibraryOptions.h"
#include "library/Document.h"
#include "webimport/WebBrowser.h"
#include "webimport/WebImporter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// How long a writing command waits for another one to finish.
// A page that has not come in after this long ends the command.
constexpr int kPageTimeoutMs = 60000;

// Runs the event loop until the browser has finished loading a page; false
// when none came in time.
bool waitForPage(WebImporter& importer)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Exit code 1 marks the timeout, so exec() returns 0 only when a page completed.
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    // Because the loop is the context object, both connections end when the loop is destroyed on
    // return.
    QObject::connect(importer.browser(), &WebBrowser::documentComplete, &loop, [&loop] { loop.exit(0); });
    timeout.start(kPageTimeoutMs);
    return loop.exec() == 0;
}

// Runs "Import All Pages" until the dialog closes; false when a page took too long.
bool importAll(WebImporter& importer)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    // Every page that comes in gives the next one its full time.
    QObject::connect(importer.browser(), &WebBrowser::documentComplete, &timeout, [&timeout] { timeout.start(); });
    QObject::connect(&importer, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
    timeout.start(kPageTimeoutMs);
    importer.importAllPages();
    const bool finished = loop.exec() == 0;
    if (!finished)
        importer.reject();
    return finished;
}

} // namespace

int ImportWebCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption bookOption(
        u"book"_s, QCoreApplication::translate("ImportWebCommand", "The book the chapters go into."), u"book"_s);
    const QCommandLineOption allOption(
        u"all"_s, QCoreApplication::translate("ImportWebCommand", "Also import every page the page links to."));
    const LibraryOptions libraryOptions;
    parser.addOptions({bookOption, allOption});
    libraryOptions.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments(); // the first argument is the command
    // The command needs exactly one URL and a --book value.
    if (positional.size() != 1 || !parser.isSet(bookOption)) {
        err << QCoreApplication::translate("ImportWebCommand",
            "Usage: quillomat-cli import-web URL --book BOOK [--all] [--library FILE] [--conf FILE]")
            << '\n';
        return 1;
    }

    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    const int book = opened.findBook(parser.value(bookOption));
    if (book < 0)
        return 1;
    doc.setCurrent(book, -1);
    // The chapter count before the import marks where the new chapters begin; only those are
    // printed below.
    const std::size_t before = doc.currentBook()->chapters.size();

    const QString address = positional.front();
    WebImporter importer(doc, address, QString());
    importer.show();
    // A page that timed out and a page that failed to load get the same message.
    if (!waitForPage(importer) || !importer.browser()->lastLoadSucceeded()) {
        err << QCoreApplication::translate("ImportWebCommand", "Could not load %1.").arg(address) << '\n';
        return 1;
    }
    const std::optional<PageDocument> page = importer.browser()->document();
    // A page that is not HTML stops the command before anything is imported.
    if (!page || !page->isHtml) {
        err << QCoreApplication::translate("ImportWebCommand", "%1 is not a web page: nothing was imported.")
                   .arg(address)
            << '\n';
        return 1;
    }
    if (parser.isSet(allOption)) {
        if (!importAll(importer)) {
            err << QCoreApplication::translate(
                "ImportWebCommand", "A page did not come in within %1 seconds; the import stopped.")
                       .arg(kPageTimeoutMs / 1000)
                << '\n';
            return 1;
        }
    } else {
        QString file; // a file named after the new chapter
        importer.importPage(file);
    }

    const std::vector<Chapter>& chapters = doc.library().books[std::size_t(book)].chapters;
    for (std::size_t c = before; c < chapters.size(); ++c) {
        out << QStringList {u"C"_s, QString::number(book), QString::number(c),
            LibraryCommandLine::listField(chapters[c].ch_title),
            LibraryCommandLine::listField(chapters[c].ch_input_url),
            LibraryCommandLine::listField(chapters[c].ch_input_txt)}
                   .join(u'\t')
            << '\n';
    }
    // The command fails when the library's prompt collected any message, when changes remain
    // unsaved, or when no chapter was added, even though the lines above were printed.
    if (opened.prompt().messageCount() > 0 || doc.hasUnsavedChanges() || chapters.size() == before)
        return 1;
    return 0;
}
