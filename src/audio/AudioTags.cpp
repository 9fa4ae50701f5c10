/*
 * Fills a chapter's tags from its book; an index outside the chapter list yields empty tags,
 * otherwise the track is the index plus one.
 */
#include "audio/AudioTags.h"

#include "library/Book.h"

AudioTags AudioTags::forChapter(const Book& book, int chapterIndex)
{
    AudioTags tags;
    if (chapterIndex < 0 || chapterIndex >= int(book.chapters.size()))
        return tags;
    tags.title = book.chapters[size_t(chapterIndex)].ch_title;
    tags.album = book.bk_title;
    tags.artist = book.bk_author;
    tags.track = chapterIndex + 1;
    tags.trackCount = int(book.chapters.size());
    return tags;
}
