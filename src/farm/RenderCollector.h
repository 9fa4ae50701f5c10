#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct Book;
class PronunciationRules;

// Takes the results of a render work folder (RenderWorkFolder) into the
// book's chapters, as a local render would have made them: for each finished
// task whose chapter is still the one planned (its text, settings, rules and
// tags unchanged), the audio replaces the chapter's audio file only once it is
// whole beside it, the word times, the subtitles and the record of what it
// was made from follow, and the chapter takes the statistics. The caller
// saves the library.
class RenderCollector final
{
    Q_DECLARE_TR_FUNCTIONS(RenderCollector)

public:
    struct Summary
    {
        int collected = 0; // chapters that took their result
        int alreadyCollected = 0; // by an earlier run
        int missing = 0; // tasks without a result
        int refused = 0; // changed chapters, damaged results, files that could not be moved
        QStringList messages; // a line for each task that did not go through
    };

    // The book the plan in `folder` is for, by its title; -1 (with `error`
    // filled) when the plan cannot be read or no book has that title.
    static int findBook(const QString& folder, const std::vector<Book>& books, QString* error);
    // Collects the results in `folder` into `book`; `rules` are the book's now.
    static Summary collect(const QString& folder, Book& book, const PronunciationRules& rules);
};
