#pragma once

#include <QByteArray>
#include <QString>

struct Chapter;
struct Library;

// The library as one HTML page: a table per book (title, author, folder) with
// a row per chapter (position, voice configuration, links to its web source,
// text file and audio file). Every value is escaped; links are quoted and
// encoded; a web source becomes a link only for an http or https address.
class HtmlExport final
{
public:
    // The whole page, or nothing for an empty library. The book texts are
    // normalised in place as writeHtmlRow does.
    static QByteArray format(Library& library);

    // A two-cell row with the label and the caller's value (trimmed in place,
    // one blank when empty).
    static void writeHtmlRow(QByteArray& out, const QString& label, QString& value);

    // A cell holding `html` (already markup); "&nbsp;" when it is empty.
    static void writeHtmlCell(QByteArray& out, QString html);

    // Escapes &, <, >, " and turns line breaks into blanks.
    static QString escape(const QString& text);

    // The chapter's third cell: web, text and audio links separated by <br>.
    static QString linksCell(const Chapter& chapter);
};
