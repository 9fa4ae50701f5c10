#pragma once

#include "bookimport/XmlDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Which part of the free e-text library's own wrapping a line is in, as the
// page's structure marks it (its header and footer sections).
enum class LibraryPart { None, Header, Footer };

// One line of extracted text: a paragraph, a verse line or a heading.
struct TextLine
{
    QString text;
    int headingLevel = 0; // 1..6 for h1..h6, 0 for body text
    int heading = 0; // which heading element the line belongs to (0: none)
    int imagesBefore = 0; // pictures met before the line (or its heading) began
    bool caption = false; // a picture's caption or credit line
    bool pictureOnly = false; // stands for a heading that is only a picture: `text` is its alt (may be empty)
    LibraryPart libraryPart = LibraryPart::None;
};

// Where an element with an id (or an anchor with a name) sits in the text.
struct TextAnchor
{
    int line = 0; // the first line at or after the element
    int imagesBefore = 0;
};

// A note's body (footnote, endnote, a notes section's entry), kept out of
// the text: it is read only when asked for, at the end of its chapter.
struct TextNote
{
    QString text; // its paragraphs, joined by '\n'
    int line = 0; // the line of the text it stood before
};

// A note reference: the line it was met in and the link it leads through.
struct NoteReference
{
    int line = 0;
    QString href;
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
    QString metaTitle; // dc.title (any case) or dcterms.title
    QStringList metaCreators; // dc.creator (any case) or dcterms.creator, in order
    QStringList metaAuthors; // <meta name="author">
    std::vector<TextLine> lines;
    QHash<QString, TextAnchor> anchors;
    std::vector<TextLink> links;
    QStringList bodyTypes; // epub:type and role of <body> and of its first section
    std::vector<TextNote> notes;
    QHash<QString, int> noteIds; // an id inside a note: which note it is in
    std::vector<NoteReference> noteRefs;

    // True when the anchor's place is a heading, with no picture in between.
    bool landsOnHeading(const QString& id) const;
    // The text of the heading that `line` is part of, its lines joined,
    // without picture captions.
    QString headingText(int line) const;
    // The alt text of a heading that is only a picture (empty otherwise).
    QString headingPicture(int line) const;
    // Index of the first heading line at or after `from`, or -1.
    int firstHeading(int from = 0, int to = -1) const;
    // The lines [from, to) joined by '\n'; captions only with `captions`.
    QString join(int from, int to, bool captions = false) const;
    // Whether any of the lines [from, to) has text (captions too).
    bool hasText(int from, int to) const;
    // The lines [from, to) as a text of their own: anchors inside it kept
    // (shifted), links and metadata kept.
    ExtractedText slice(int from, int to) const;
    // The same, the lines moved out: this text's lines [from, to) are left empty.
    ExtractedText take(int from, int to);
    // Frees the text of the lines [from, to), once they are no longer needed.
    void release(int from, int to);

private:
    // Everything of slice() but the lines; `from` and `to` come back within bounds.
    ExtractedText sliceWithoutLines(int& from, int& to) const;
};

// Walks a parsed document: one paragraph a line, headings on their own line,
// verse and <br> line breaks kept; scripts, styles, hidden elements, page
// numbers of the printed edition and note-reference markers are left out,
// and notes (marked as such, or the targets of note references) are kept
// apart in `notes`; blanks collapsed, soft hyphens
// removed. Picture captions and credit lines are kept as lines marked
// `caption`; a picture of one letter (a drop capital) gives its letter to the
// word that follows.
class HtmlTextExtractor final
{
public:
    static ExtractedText extract(const XmlDocument& document);
    // The same for the page in the open regular file `fd` (`xhtml`: read as
    // XML first), parsed as XmlDocument::parseFile does; each finished part of
    // the page is taken and freed while the rest is read, so a large page is
    // never a whole tree in memory. Empty with `readError` set when reading
    // failed (EFBIG past `limit`). A part is taken every `pieceBytes` read.
    static ExtractedText extractFile(int fd, bool xhtml, qint64 limit, int* readError, qint64 pieceBytes = 1 << 20);

    // Number of words in a text (runs of non-blanks).
    static int countWords(const QString& text);
};

// True for what a note reference shows: "1", "[12]", "(iv)", "*", "†".
bool looksLikeNoteMarker(const QString& text);
