#pragma once

#include <QStringList>

class QTextStream;

// "render BOOK [CHAPTER...] [--jobs N]": creates the audio files of a book's
// chapters exactly as "Generate Audio" does for each (its text file, voice,
// quality, speed, volume, output format and audio file), up to N at once,
// each in a worker process of its own (the synthesiser is one per process).
// The statistics go into each chapter and the library data file is saved at
// the end. Refuses while the desktop program runs.
class CRenderCommand final
{
public:
    static int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
