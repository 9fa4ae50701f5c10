#pragma once

#include <QStringList>

#include <vector>

struct Book;
class PronunciationRules;
class QTextStream;

// "render BOOK [CHAPTER...] [--jobs N] [--changed-only] [--subtitles F]": creates the audio files of a book's
// chapters exactly as "Generate Audio" does for each (its text file, voice,
// quality, speed, volume, output format and audio file), up to N at once,
// each in a worker process of its own (the synthesiser is one per process).
// The statistics go into each chapter and the library data file is saved at
// the end. Refuses while the desktop program runs.
class RenderCommand final
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    // Renders the given chapters of `book` in worker processes, up to `jobs` at
    // once, printing a line per chapter on `err`; each rendered chapter takes
    // its statistics, and the subtitle files of the given formats; `rules` say
    // how to pronounce the texts. Returns the
    // chapters that failed, as "N \"title\"".
    static QStringList renderChapters(Book& book, const std::vector<int>& chapters, int jobs, QTextStream& err,
        const PronunciationRules& rules, const QStringList& subtitles = {});
};
