#pragma once

#include <QString>

struct Book;

// The tags an audio file of a chapter carries: MP3 files get them as ID3v2,
// WAV files as RIFF INFO (title, artist, album).
struct AudioTags
{
    QString title; // the chapter's
    QString album; // the book's title
    QString artist; // the book's author
    int track = 0; // 1-based position in the book; 0 when unknown
    int trackCount = 0;

    // The tags of chapter `chapterIndex` of `book` (none for a chapter it does
    // not have): what the desktop program, `render` and the farm all write.
    static AudioTags forChapter(const Book& book, int chapterIndex);

    bool isEmpty() const { return title.isEmpty() && album.isEmpty() && artist.isEmpty() && track <= 0; }

    friend bool operator==(const AudioTags&, const AudioTags&) = default;
};
