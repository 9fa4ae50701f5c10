#pragma once

// The Chapter page as the document sees it while it shows the current chapter.
class ChapterPageLink
{
public:
    virtual ~ChapterPageLink() = default;

    // Writes the page back into the current chapter and saves the editor's text.
    virtual void storeToChapter() = 0;

    // Runs the page's Play command (posted, so it runs after the current command).
    virtual void postPlay() = 0;

    // Whether the page's Play is on (the chapter's audio file exists); the
    // page tells the document when this changes.
    virtual bool canPlay() const = 0;

protected:
    ChapterPageLink() = default;
    ChapterPageLink(const ChapterPageLink&) = default;
    ChapterPageLink& operator=(const ChapterPageLink&) = default;
};
