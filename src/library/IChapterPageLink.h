#pragma once

// The Chapter page as the document sees it while it shows the current chapter.
class IChapterPageLink
{
public:
    virtual ~IChapterPageLink() = default;

    // Writes the page back into the current chapter and saves the editor's text.
    virtual void storeToChapter() = 0;

    // Runs the page's Play command (posted, so it runs after the current command).
    virtual void postPlay() = 0;

protected:
    IChapterPageLink() = default;
    IChapterPageLink(const IChapterPageLink&) = default;
    IChapterPageLink& operator=(const IChapterPageLink&) = default;
};
