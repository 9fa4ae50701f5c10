/*
 * Parses the render-collect command line, opens the library and finds the book that a work folder
 * belongs to. It then hands the folder, the book and the book's pronunciation rules to the
 * collector, saves the library and reports. Every failure before collecting returns 1 with the
 * reason on `err`.
 */
#include "cli/commands/RenderCollectCommand.h"

#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryOptions.h"
#include "farm/RenderCollector.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int RenderCollectCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const LibraryOptions libraryOptions;
    libraryOptions.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        err << QCoreApplication::translate(
            "RenderCollectCommand", "Usage: quillomat-cli render-collect DIR [--library FILE] [--conf FILE]")
            << '\n';
        return 1;
    }
    const QString folder = positional.front();
    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    QString error;
    // The book comes from the folder itself, not from an argument; when none matches, `error` says
    // why.
    const int bookIndex = RenderCollector::findBook(folder, doc.library().books, &error);
    if (bookIndex < 0) {
        err << error << '\n';
        return 1;
    }
    Book& book = doc.library().books[size_t(bookIndex)];
    const std::optional<PronunciationRules> rules = opened.rulesFor(book);
    if (!rules)
        return 1;
    const RenderCollector::Summary summary = RenderCollector::collect(folder, book, *rules);
    for (const QString& message : summary.messages)
        err << message << '\n';
    // One save for every chapter that took its result.
    if (summary.collected > 0 && !doc.writeDataFile()) {
        err << QCoreApplication::translate("RenderCollectCommand", "The library data file could not be saved.") << '\n';
        return 1;
    }
    out << QCoreApplication::translate(
        "RenderCollectCommand", "Collected %1 chapter(s) of book %2 (%3 before); %4 without a result, %5 refused.")
               .arg(QString::number(summary.collected), QString::number(bookIndex),
                   QString::number(summary.alreadyCollected), QString::number(summary.missing),
                   QString::number(summary.refused))
        << '\n';
    // The status is 1 when any chapter had no result or was refused, even though the collected
    // ones were saved. For example, 3 collected and 1 missing gives 1.
    return summary.missing > 0 || summary.refused > 0 ? 1 : 0;
}
