#pragma once

#include "bookimport/HtmlTextExtractor.h"

#include <QString>
#include <QStringList>

#include <vector>

// Where a book's own text lies inside the wrapping that the free e-text
// library (Project Gutenberg) puts around every book it publishes: a header
// (its notice, the Title/Author/Release date lines, "*** START OF THE PROJECT
// GUTENBERG EBOOK … ***") and a footer ("*** END OF …", "End of the Project
// Gutenberg EBook of …" and the licence). The current page layout marks both
// as sections; every layout has the marker lines.
struct LibraryBounds
{
    int bodyFrom = 0; // first line of the book's own text
    int bodyTo = 0; // one past its last line: the licence starts here
};

// The three parts of a plain-text book.
struct LibraryTextParts
{
    QString header;
    QString body;
    QString licence;

    bool hasBoilerplate() const { return !header.isEmpty() || !licence.isEmpty(); }
};

class LibraryBoilerplate final
{
public:
    // "*** START OF THE PROJECT GUTENBERG EBOOK … ***" and its older forms.
    static bool isStartMarker(const QString& line);
    // "*** END OF THE PROJECT GUTENBERG EBOOK … ***", "End of the Project
    // Gutenberg EBook of …", "End of Project Gutenberg's …".
    static bool isEndMarker(const QString& line);

    // The book's own lines among extracted ones: the structure's marks first,
    // then the marker lines. Everything is the book when nothing is found; the
    // book's part may be empty (a document that is all header or licence).
    static LibraryBounds find(const std::vector<TextLine>& lines);
    // The same for the lines of a plain text.
    static LibraryBounds find(const QStringList& lines);

    // Splits a plain text (any line ends) into header, book and licence; all
    // of it is the book when the markers would leave nothing.
    static LibraryTextParts splitPlainText(const QString& text);

    // The value of a header line such as "Title: …" or "Author: …" (lines that
    // follow it indented continue it); empty when there is none.
    static QString headerField(const QStringList& headerLines, const QString& field);

    // Takes out the "[Illustration]" markers of plain-text books; those with
    // a caption ("[Illustration: …]") become the caption with `captions`.
    // Lines left empty go when `oneParagraphALine`, else runs of blank lines
    // shrink to one.
    static QString withoutIllustrationMarkers(const QString& text, bool captions, bool oneParagraphALine);
};
