#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Decides which parts of a book are not worth hearing: title pages, imprints,
// colophons, copyright and licence pages, contents, indexes and the like.
//
// A book that marks its parts (EPUB 3 epub:type on the document or in the
// landmarks, the EPUB 2 guide) is taken at its word. For a part without marks:
//  - its navigation label, as a whole, names such matter ("Contents",
//    "Copyright", "Title Page", "Colophon", "Index", "... Licence", ...), or
//  - its file name, as a whole, does ("cover.xhtml", "titlepage.xhtml",
//    "copyright.html", "toc.xhtml", "nav.xhtml", ...; never a mere prefix, so
//    "index_split_001.html" stays), or
//  - it is not in the navigation and holds fewer than kFewWords words (a
//    half-title, a dedication line under a picture, a blank page).
class BookMatter final
{
public:
    static constexpr int kFewWords = 15;

    // What the marks say: FrontOrBack, true for body matter, nullopt when they
    // say nothing either way.
    static std::optional<bool> isFrontOrBackByType(const QStringList& types);

    // The rule for parts without marks.
    static bool isFrontOrBackByName(const QString& label, const QString& fileName, int words, bool inNavigation);

    // A title page: a short text that names the book and either is headed by
    // its title or names its author too.
    static constexpr int kTitlePageWords = 80;
    static bool looksLikeTitlePage(
        const QString& sectionTitle, const QString& text, const QString& bookTitle, const QString& author);

    // A contents list or list of illustrations, marked or not: most of its
    // lines are the texts of links to places in the book.
    static bool looksLikeLinkList(const QStringList& lines, const QStringList& linkTexts);

    // The link texts of a whole book, made ready once for the many sections
    // asked about (a large page has tens of thousands of links).
    class LinkTexts final
    {
    public:
        explicit LinkTexts(const QStringList& linkTexts);
        // Whether a line (blanks collapsed, case folded) is the text of a link,
        // or starts with one and holds little more (a chapter's name beside it).
        bool isEntry(const QString& folded) const;

    private:
        QSet<QString> m_texts;
        std::vector<qsizetype> m_lengths; // of the texts of two characters or more, each once
    };
    static bool looksLikeLinkList(const QStringList& lines, const LinkTexts& linkTexts);
};
