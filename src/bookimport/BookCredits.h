#pragma once

#include <QString>
#include <QStringList>

struct ExtractedText;

// The book's own title and author, from the best place a page offers: its
// Dublin Core metadata (or "author" meta), the free e-text library's header
// lines ("Title: …", "Author: …"), and only then the page's <title>, cleaned
// of the library's name and a trailing ", by …".
class BookCredits final
{
public:
    QString title;
    QString author;

    // `header` holds the lines of the library's header (may be empty).
    static BookCredits of(const ExtractedText& text, const QStringList& header);

    // A catalogue form "Austen, Jane, 1775-1817" as one says it: "Jane
    // Austen". A name without a comma is kept as it is.
    static QString personName(const QString& catalogued);
    // Several names, each turned, joined by ", ".
    static QString personNames(const QStringList& catalogued);

    // "The Project Gutenberg eBook of Pride and prejudice, by Jane Austen."
    // gives the title "Pride and prejudice" and the author "Jane Austen".
    static BookCredits fromPageTitle(const QString& pageTitle);
};
