/*
 * Parses the render-plan command line, opens the library and resolves the book, its chapters and
 * its pronunciation rules. It optionally drops up-to-date chapters and has the planner write a
 * work folder of tasks; the library is never saved. The task count goes alone to `out`, so a
 * script can read it, while every message and the summary go to `err`.
 */
#include "cli/commands/RenderPlanCommand.h"

#include "cli/commands/SubtitleOption.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryOptions.h"
#include "farm/RenderPlanner.h"
#include "render/RenderFingerprint.h"
#include "synthesis/SpeechService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The chapters named by `texts` (all when none); nothing after a bad one has been reported.
std::optional<std::vector<int>> chaptersOf(const Book& book, int bookIndex, const QStringList& texts, QTextStream& err)
{
    // Each index is checked against the book's chapter count. The first bad one is reported and
    // nothing is returned, so no plan is made.
    std::vector<int> chapters;
    for (const QString& text : texts) {
        bool ok = false;
        const int index = text.toInt(&ok);
        if (!ok || index < 0 || index >= int(book.chapters.size())) {
            err << QCoreApplication::translate("RenderPlanCommand", "Book %1 has no chapter %2.")
                       .arg(QString::number(bookIndex), text)
                << '\n';
            return std::nullopt;
        }
        chapters.push_back(index);
    }
    // Because texts.isEmpty() is in the loop condition, this adds every chapter, 0 to count-1,
    // only when no indexes were named.
    for (int c = 0; texts.isEmpty() && c < int(book.chapters.size()); ++c)
        chapters.push_back(c);
    return chapters;
}

} // namespace

int RenderPlanCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(
        u"out"_s, QCoreApplication::translate("RenderPlanCommand", "The work folder to make."), u"dir"_s);
    const LibraryOptions libraryOptions;
    const QCommandLineOption changedOption(u"changed-only"_s,
        QCoreApplication::translate("RenderPlanCommand", "Leave out the chapters whose audio is up to date."));
    const QCommandLineOption subtitlesOption = SubtitleOption::make(QCoreApplication::translate(
        "RenderPlanCommand", "Subtitle files to make with each audio file: srt, vtt, lrc."));
    parser.addOptions({outOption, changedOption, subtitlesOption});
    libraryOptions.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    // --out is required and must not be empty, besides the book.
    if (positional.isEmpty() || !parser.isSet(outOption) || parser.value(outOption).isEmpty()) {
        err << QCoreApplication::translate("RenderPlanCommand",
            "Usage: quillomat-cli render-plan BOOK [CHAPTER...] --out DIR [--changed-only] "
            "[--subtitles srt,vtt,lrc] [--library FILE] [--conf FILE]")
            << '\n';
        return 1;
    }
    const std::optional<QStringList> subtitles = SubtitleOption::read(parser, subtitlesOption, err);
    if (!subtitles)
        return 1;

    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    const int bookIndex = opened.findBook(positional.front());
    if (bookIndex < 0)
        return 1;
    const Book& book = doc.library().books[size_t(bookIndex)];
    std::optional<std::vector<int>> chapters = chaptersOf(book, bookIndex, positional.mid(1), err);
    if (!chapters)
        return 1;
    // The rules are loaded after the chapters are known and before the up-to-date filter, which
    // compares against them.
    const std::optional<PronunciationRules> rules = opened.rulesFor(book);
    if (!rules)
        return 1;
    if (parser.isSet(changedOption)) {
        // Remembered before filtering, so the all-up-to-date message appears only when chapters
        // existed and every one was dropped, not for a book with no chapters.
        const bool any = !chapters->empty();
        std::erase_if(*chapters,
            [&](int index) { return RenderFingerprint::isUpToDate(book.chapters[size_t(index)], *rules, *subtitles); });
        // An empty plan alone would not say why.
        if (any && chapters->empty())
            err << QCoreApplication::translate("RenderPlanCommand", "All chapters' audio is up to date.") << '\n';
    }
    // Only to name each voice's engine in the tasks; a plan needs no synthesiser.
    const std::unique_ptr<SpeechService> service = SpeechService::create();
    QStringList skipped;
    QString error;
    // Chapters the planner cannot plan come back in `skipped`. A missing count means the folder
    // could not be written, and `error` says why.
    const std::optional<int> count = RenderPlanner::write(
        parser.value(outOption), book, *chapters, *rules, *subtitles, service.get(), skipped, &error);
    for (const QString& line : skipped)
        err << line << '\n';
    if (!count) {
        err << error << '\n';
        return 1;
    }
    out << *count << '\n';
    err << QCoreApplication::translate(
        "RenderPlanCommand", "Planned %1 task(s) in %2; its README.txt says how to run them.")
               .arg(QString::number(*count), parser.value(outOption))
        << '\n';
    // A plan with skipped chapters is still written, but the command ends with status 1.
    return skipped.isEmpty() ? 0 : 1;
}
