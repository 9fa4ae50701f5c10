#pragma once

#include <QCoreApplication>

#include <functional>
#include <stop_token>
#include <utility>

class Document;
class PronunciationRules;
class QTextStream;
struct Book;
struct Chapter;

// How the export commands (export-audiobook, export-epub) run their export:
// on a worker thread, while this thread prints its progress and watches for an
// interrupt (Ctrl+C), which cancels it; the exporter then removes what it had
// written.
class ExportRunner final
{
    Q_DECLARE_TR_FUNCTIONS(ExportRunner)

public:
    using Progress = std::function<void(int percent)>;
    // Runs on the worker thread; `stop` is requested on an interrupt.
    using Work = std::function<void(std::stop_token stop, const Progress& progress)>;

    // Before an export: renders the chapters of `book` that `stale` picks
    // (their audio missing or out of date), stores their statistics and saves
    // the library. False, with the reason on `err` ended by `notMade`, when
    // one failed or the library could not be saved.
    static bool renderFirst(Document& doc, Book& book, const std::function<bool(const Chapter&)>& stale,
        const PronunciationRules& rules, int jobs, const QString& notMade, QTextStream& err);

    // Runs `work` and returns once it has ended. Progress goes to `err` in
    // steps of ten percent.
    static void run(const Work& work, QTextStream& err);

    // `Exporter::exportBook` (AudiobookExporter, ReadAlongExporter) on
    // `params` that way; its result.
    template <typename Exporter, typename Params> static auto exportBook(Params params, QTextStream& err)
    {
        decltype(Exporter::exportBook(params)) result;
        run(
            [&](std::stop_token stop, const Progress& progress) {
                params.stop = std::move(stop);
                result = Exporter::exportBook(params, progress);
            },
            err);
        return result;
    }
};
