#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Why a section is left out of a new book unless the user asks for it.
enum class SectionMatter {
    Body, // worth hearing: kept by default
    FrontOrBack, // title page, imprint, copyright, contents, index, licence ...
    NonLinear, // outside the reading order (linear="no")
    LibraryHeader, // the e-text library's notice and catalogue lines before the book
    Licence, // the e-text library's end marker and licence after the book
};

// One part of an imported book: a future chapter.
struct BookSection
{
    QString title;
    QString text; // one paragraph or heading a line, lines joined by '\n'
    int wordCount = 0;
    SectionMatter matter = SectionMatter::Body;

    bool keptByDefault() const { return matter == SectionMatter::Body; }
};

// What an import found in a book file, before anything is written.
struct ImportedBook
{
    QString format; // "EPUB 3", "EPUB 2", "AZW3", "MOBI", "PDF", "DOCX", "ODT", "FB2", "Markdown" or "HTML"
    QString title;
    QString author;
    QString language;
    QString coverMediaType; // empty when the book names no cover image
    QByteArray cover;
    std::vector<BookSection> sections;
};

// Choices for an import.
struct BookImportOptions
{
    // 0: one section per document (EPUB) or per contents entry (HTML book).
    // N > 0: split at every navigation entry down to depth N (EPUB), or at
    // the headings h1 to hN when an HTML book has no contents links.
    int splitLevel = 0;
    // Picture captions and credit lines are spoken only when asked for.
    bool captions = false;
    // Notes are read at the end of their chapter, after a spoken "Notes",
    // only when asked for; their references are never read.
    bool notes = false;
};

// The outcome of an import: a book, or a message saying what is wrong with the file.
struct BookImportResult
{
    ImportedBook book;
    QString error;

    bool ok() const { return error.isEmpty(); }
};
