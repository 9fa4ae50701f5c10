#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads a Markdown text (CommonMark with GitHub's tables, strikethrough and
// autolinks, parsed by md4c) as an HTML book: its headings make the chapters,
// code blocks are read as written, links as their text, and no markup
// character is spoken. Also understood: a YAML front matter block (title and
// author), footnotes ("[^1]" and "[^1]: …", read as notes), and the marks of
// pandoc's own Markdown that would otherwise be read aloud (fenced divs
// ":::", attributes "{#id .class}" after headings and spans).
class MarkdownReader final
{
    Q_DECLARE_TR_FUNCTIONS(MarkdownReader)

public:
    static bool isMarkdownName(const QString& suffix);

    static BookImportResult read(
        const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options);

    // The Markdown as one HTML page (for tests and the reader above).
    static QByteArray toHtml(const QByteArray& bytes);
};
