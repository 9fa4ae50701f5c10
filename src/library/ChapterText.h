#pragma once

#include <QString>

// A chapter that arrives with its text (an imported book's section): the
// document writes the text into the chapter's text file.
struct ChapterText
{
    QString title;
    QString text;
};
