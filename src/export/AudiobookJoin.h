#pragma once

#include "export/AudiobookExporter.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// Joins chapters already encoded alike (AacChapterCache) into the M4B without
// encoding them again: ffmpeg's concat demuxer with stream copy, the book's
// tags and chapter marks from an ffmetadata file, the cover as an attached
// picture. The concat list names links in a work folder, so no chapter's file
// name ever needs quoting there, and gives each file's length as the frames it
// brings, so the chapters follow each other exactly. Timestamps are kept as
// they are (-copyts): the first chapter's priming is then skipped by the M4B's
// edit list, as in its own file.
class AudiobookJoin final
{
public:
    struct Part
    {
        QString encodedFile;
        qint64 span = 0; // samples it occupies in the joined stream
    };
    // `durations` place the chapter marks; `progress` gets the part done, 0 to 1.
    // Only outcome and message of the result are filled.
    static AudiobookResult join(const AudiobookParams& params, const std::vector<Part>& parts,
        const std::vector<double>& durations, int sampleRate, const QString& workFolder,
        const std::function<void(double)>& progress);

    // The concat list: each file and its length, the lengths rounded from the
    // running sum so the offsets never drift.
    static QString concatList(const std::vector<QString>& names, const std::vector<qint64>& spans, int sampleRate);
};
