#pragma once

#include "bookimport/XmlDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// One line of extracted text: a paragraph, a verse line or a heading.
struct TextLine
{
    QString text;
    int headingLevel = 0; // 1..6 for h1..h6, 0 for body text
    int heading = 0; // which heading element the line belongs to (0: none)
    int imagesBefore = 0; // pictures met before the line began
};

// Where an element with an id (or an anchor with a name) sits in the text.
struct TextAnchor
{
    int line = 0; // the first line at or after the element
    int imagesBefore = 0;
};

// A link to a place in the same document (or, in an EPUB, another one).
struct TextLink
{
    QString href;
    QString text;
};

// The text of one HTML or XHTML document as a listener should hear it.
struct ExtractedText
{
    QString title; // the <title>
    std::vector<TextLine> lines;
    QHash<QString, TextAnchor> anchors;
    std::vector<TextLink> links;
    QStringList bodyTypes; // epub:type and role of <body> and of its first section

    // True when the anchor's place is a heading, with no picture in between.
    bool landsOnHeading(const QString& id) const;
    // The text of the heading that `line` is part of, its lines joined.
    QString headingText(int line) const;
    // Index of the first heading line at or after `from`, or -1.
    int firstHeading(int from = 0, int to = -1) const;
    // The lines [from, to) joined by '\n'.
    QString join(int from, int to) const;
};

// Walks a parsed document: one paragraph a line, headings on their own line,
// verse and <br> line breaks kept; scripts, styles, hidden elements, page
// numbers of the printed edition, note-reference markers and notes that a
// reader shows only on demand are left out; blanks collapsed, soft hyphens
// removed.
class HtmlTextExtractor final
{
public:
    static ExtractedText extract(const XmlDocument& document);

    // Number of words in a text (runs of non-blanks).
    static int countWords(const QString& text);
};

// True for what a note reference shows: "1", "[12]", "(iv)", "*", "†".
bool looksLikeNoteMarker(const QString& text);
