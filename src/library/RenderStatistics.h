#pragma once

#include <QtGlobal>

struct Chapter;
struct Library;

// What one audio creation measured. Times are seconds since 1 January 1970;
// a size of 0 means that file was not made.
struct RenderStatistics
{
    qint32 sz_txt = 0; // characters spoken
    qint32 sz_wav = 0; // bytes of the WAV file (the intermediate one for MP3 output)
    qint32 wav_start = 0;
    qint32 wav_end = 0;
    qint32 sz_mp3 = 0;
    qint32 mp3_start = 0;
    qint32 mp3_end = 0;

    void reset() { *this = RenderStatistics {}; }

    // Formats the measurements into the chapter's statistics texts.
    void storeInChapter(Chapter& chapter) const;

    // Formats the measurements into the library's current chapter; nothing when
    // there is none. Does not save the library.
    void storeInCurrentChapter(Library& library) const;
};
