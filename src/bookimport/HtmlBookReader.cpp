#include "bookimport/HtmlBookReader.h"

#include "bookimport/BookCredits.h"
#include "bookimport/BookMatter.h"
#include "bookimport/ChapterNotes.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/LibraryBoilerplate.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Cut
{
    int line = 0;
    QString linkText; // the contents entry that leads here (may be empty)
    QString title;
};

// The contents link's text is taken only where the heading says too little.
bool saysLittle(const QString& heading)
{
    return heading.isEmpty() || looksLikeNoteMarker(heading);
}

// A chapter's title: its heading without captions, a subtitle in the heading
// just below it joined ("CHAPTER I. Down the Rabbit-Hole"); for a heading
// drawn as a picture the contents entry, else the picture's alt text, else
// "Chapter N".
QString chapterTitle(const ExtractedText& text, int line, const QString& linkText, int number)
{
    QString title = text.headingText(line);
    if (saysLittle(title) && !linkText.isEmpty() && !looksLikeNoteMarker(linkText))
        title = linkText;
    if (title.isEmpty())
        title = linkText;
    if (title.isEmpty())
        title = text.headingPicture(line);
    if (title.isEmpty())
        return QCoreApplication::translate("HtmlBookReader", "Chapter %1").arg(number);
    constexpr int kLabelWords = 3; // "CHAPTER I.", "Book the First"
    if (line >= 0 && line < int(text.lines.size()) && title.count(u' ') < kLabelWords) {
        const int heading = text.lines[std::size_t(line)].heading;
        const int level = text.lines[std::size_t(line)].headingLevel;
        std::size_t next = std::size_t(line);
        while (next < text.lines.size() && text.lines[next].heading == heading)
            ++next;
        if (next < text.lines.size() && text.lines[next].headingLevel > level) {
            const QString subtitle = text.headingText(int(next));
            if (!subtitle.isEmpty())
                title += u' ' + subtitle;
        }
    }
    return title;
}

// The page's own contents: links to places in the page that are headings.
std::vector<Cut> contentsCuts(const ExtractedText& text)
{
    std::vector<Cut> cuts;
    QSet<int> seen;
    for (const TextLink& link : text.links) {
        if (!link.href.startsWith(u'#'))
            continue;
        const QString id = QString(link.href.mid(1));
        if (!text.landsOnHeading(id))
            continue;
        const int line = text.anchors.value(id).line;
        if (seen.contains(line))
            continue;
        seen.insert(line);
        cuts.push_back(Cut {line, link.text, {}});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.line < b.line; });
    return cuts;
}

std::vector<Cut> headingCuts(const ExtractedText& text, int deepest)
{
    std::vector<Cut> cuts;
    int heading = 0;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const TextLine& line = text.lines[i];
        if (line.headingLevel == 0 || line.headingLevel > deepest || line.heading == heading)
            continue;
        heading = line.heading;
        // A heading straight after another (a part title over a chapter title)
        // stays with the one below it.
        if (!cuts.empty() && i > 0 && text.lines[i - 1].headingLevel > 0 && cuts.back().line >= 0) {
            bool onlyHeadings = true;
            for (std::size_t j = std::size_t(cuts.back().line); j < i; ++j)
                onlyHeadings = onlyHeadings && text.lines[j].headingLevel > 0;
            if (onlyHeadings) {
                cuts.back().title = chapterTitle(text, int(i), {}, int(cuts.size()));
                continue;
            }
        }
        cuts.push_back(Cut {int(i), {}, {}});
    }
    return cuts;
}

// The library's header or licence as a section of its own, left out unless asked for.
BookSection libraryPart(const ExtractedText& text, int from, int to, SectionMatter matter)
{
    BookSection section;
    section.title = matter == SectionMatter::LibraryHeader
        ? QCoreApplication::translate("HtmlBookReader", "library header")
        : QCoreApplication::translate("HtmlBookReader", "licence");
    section.text = text.join(from, to, true);
    section.matter = matter;
    return section;
}

QStringList linkTexts(const ExtractedText& text)
{
    QStringList texts;
    for (const TextLink& link : text.links) {
        if (link.href.startsWith(u'#'))
            texts.append(link.text);
    }
    return texts;
}

QStringList lineTexts(const ExtractedText& text, int from, int to)
{
    QStringList texts;
    for (int i = qMax(0, from); i < qMin(to, int(text.lines.size())); ++i)
        texts.append(text.lines[std::size_t(i)].text);
    return texts;
}

// Each part's lines are freed once its section holds them: a large page is
// not held twice, as lines and as sections.
void addChapters(ImportedBook& book, ExtractedText& text, const BookImportOptions& options)
{
    ChapterNotes notes;
    notes.addDocument({}, text);
    const auto withNotes = [&](const QString& part, int from, int to) {
        return options.notes ? ChapterNotes::withNotes(part, notes.take({}, text, from, to)) : part;
    };
    std::vector<Cut> cuts = contentsCuts(text);
    if (cuts.size() < 2)
        cuts = headingCuts(text, options.splitLevel > 0 ? qBound(1, options.splitLevel, 6) : 2);
    if (cuts.size() < 2)
        cuts.clear();

    // What comes before the first chapter (title page, contents list) is
    // front matter; a page without chapters is one section of body text.
    if (cuts.empty() || cuts.front().line > 0) {
        BookSection front;
        const int to = cuts.empty() ? int(text.lines.size()) : cuts.front().line;
        front.title = cuts.empty() ? book.title : QCoreApplication::translate("HtmlBookReader", "Front Matter");
        front.text = withNotes(text.join(0, to, options.captions), 0, to);
        front.matter = cuts.empty() ? SectionMatter::Body : SectionMatter::FrontOrBack;
        book.sections.push_back(std::move(front));
        text.release(0, to);
    }
    const BookMatter::LinkTexts links(linkTexts(text));
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const int from = cuts[i].line;
        const int to = i + 1 < cuts.size() ? cuts[i + 1].line : int(text.lines.size());
        BookSection section;
        section.title
            = !cuts[i].title.isEmpty() ? cuts[i].title : chapterTitle(text, from, cuts[i].linkText, int(i) + 1);
        section.text = withNotes(text.join(from, to, options.captions), from, to);
        if (BookMatter::isFrontOrBackByName(section.title, QString(), BookMatter::kFewWords, true)
            || BookMatter::looksLikeTitlePage(section.title, section.text, book.title, book.author)
            || BookMatter::looksLikeLinkList(lineTexts(text, from, to), links))
            section.matter = SectionMatter::FrontOrBack;
        book.sections.push_back(std::move(section));
        text.release(from, to);
    }
}

} // namespace

BookImportResult HtmlBookReader::read(
    const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options, bool xhtml)
{
    return read(xhtml ? XmlDocument::parseXhtml(bytes) : XmlDocument::parseHtml(bytes), fallbackTitle, options);
}

BookImportResult HtmlBookReader::read(
    XmlDocument document, const QString& fallbackTitle, const BookImportOptions& options)
{
    ExtractedText text = HtmlTextExtractor::extract(document);
    // The tree of a large page is as large as the page: it goes before the book is made.
    document = XmlDocument();
    return fromText(std::move(text), fallbackTitle, options);
}

BookImportResult HtmlBookReader::fromText(
    ExtractedText text, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    ImportedBook& book = result.book;
    book.format = u"HTML"_s;
    if (text.lines.empty()) {
        result.error = QCoreApplication::translate("HtmlBookReader", "The page holds no text to read aloud.");
        return result;
    }
    LibraryBounds bounds = LibraryBoilerplate::find(text.lines);
    // Marks that would leave nothing of the book are not what they seem.
    if (!text.hasText(bounds.bodyFrom, bounds.bodyTo))
        bounds = LibraryBounds {0, int(text.lines.size())};
    const BookCredits credits = BookCredits::of(text, lineTexts(text, 0, bounds.bodyFrom));
    ExtractedText body = text.take(bounds.bodyFrom, bounds.bodyTo);
    book.title = credits.title;
    book.author = credits.author;
    if (book.title.isEmpty())
        book.title = body.headingText(body.firstHeading());
    if (book.title.isEmpty())
        book.title = fallbackTitle;

    if (bounds.bodyFrom > 0)
        book.sections.push_back(libraryPart(text, 0, bounds.bodyFrom, SectionMatter::LibraryHeader));
    addChapters(book, body, options);
    if (bounds.bodyTo < int(text.lines.size()))
        book.sections.push_back(libraryPart(text, bounds.bodyTo, int(text.lines.size()), SectionMatter::Licence));
    for (BookSection& section : book.sections) {
        if (section.matter != SectionMatter::LibraryHeader && section.matter != SectionMatter::Licence)
            section.text = LibraryBoilerplate::withoutIllustrationMarkers(section.text, options.captions, true);
        section.wordCount = HtmlTextExtractor::countWords(section.text);
    }
    return result;
}
