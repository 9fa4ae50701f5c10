#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class PdfTextLayer;

// A word as the PDF draws it; coordinates in points, y growing downwards.
struct PdfWord
{
    QString text;
    QRectF box;
    double size = 0; // font size
    bool bold = false;
    bool spaceAfter = true;
};

// Why a line is not read.
enum class PdfLineRole {
    Text,
    Furniture, // running head or foot, page number, printer's mark, stamp
    Note, // a note or a notice at a column's foot
};

// Words on one baseline of one column.
struct PdfLine
{
    std::vector<PdfWord> words;
    QRectF box;
    double size = 0; // the font size of most of its letters
    bool bold = false; // every word bold
    int column = 0; // the line's column segment on its page, in reading order
    PdfLineRole role = PdfLineRole::Text;
    std::vector<QString> noteMarks; // the note markers taken out of it, in order

    QString text(std::size_t fromWord = 0) const;
    bool isText() const { return role == PdfLineRole::Text; }
};

// A note at a page's foot: its mark ("1", "*") and its lines.
struct PdfPageNote
{
    QString mark;
    std::vector<QString> lines;
};

// The lines of one page in reading order.
struct PdfPage
{
    int index = 0;
    QRectF rect;
    std::vector<PdfLine> lines;
    std::vector<PdfPageNote> notes; // the notes at its foot, in order
    int characters = 0; // drawn characters, for telling a scan from a page of text
    int unreadable = 0; // of those, codes that stand for no letter (fonts without a character map)
};

// Turns a page's words into lines in reading order. Poppler gives the words
// in its reading order (columns one after the other); lines are made from
// that order, and each run of lines that lie under one another is a column
// segment. Turned words (a stamp or a label along the margin) are left out as
// furniture; numbers down a margin (line numbers) are dropped before the lines
// are made, so they never glue to the text beside them.
class PdfPageText final
{
public:
    // Page `index` of the text layer; nothing when it cannot be read.
    static std::optional<PdfPage> read(const PdfTextLayer& layer, int index);

    // Drops the words of a narrow column of rising numbers: line numbers.
    static void dropLineNumbers(std::vector<PdfWord>& words);
    // Puts the words of columns one column after the other, where a gutter
    // runs down the page (and again within each side, for three or more
    // columns); what spans both sides stays before or after them.
    static void orderColumns(std::vector<PdfWord>& words);
    // Makes lines from words in reading order, and numbers their column segments.
    static std::vector<PdfLine> makeLines(std::vector<PdfWord> words);
};
