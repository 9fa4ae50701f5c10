#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct Book;
class PronunciationRules;
class SpeechService;

// Makes a render work folder (RenderWorkFolder) for chapters of a book: a
// task for each with everything "render" hands its worker, so that any
// machine with the voice can render it ("render-task") and the library's
// machine can take the results back ("render-collect").
class RenderPlanner final
{
    Q_DECLARE_TR_FUNCTIONS(RenderPlanner)

public:
    // Writes the plan of `chapters` of `book` into `folder`, which must not
    // exist or be empty. `rules` are the book's; `service` (may be null) names
    // the voices' engines. Chapters that cannot be rendered are left out, each
    // with a line in `skipped`. Returns the number of tasks, or nothing with
    // `error` filled.
    static std::optional<int> write(const QString& folder, const Book& book, const std::vector<int>& chapters,
        const PronunciationRules& rules, const QStringList& subtitles, const SpeechService* service,
        QStringList& skipped, QString* error);

    // The README of a work folder of `count` tasks in `folder`: how to run them
    // with GNU parallel, a Slurm job array and a Kubernetes Indexed Job.
    static QString readme(const QString& folder, int count);
};
