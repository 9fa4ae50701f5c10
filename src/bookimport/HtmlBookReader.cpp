#include "bookimport/HtmlBookReader.h"

#include "bookimport/BookMatter.h"
#include "bookimport/HtmlTextExtractor.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Cut
{
    int line = 0;
    QString title;
};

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
        const QString heading = text.headingText(line);
        // A bare numeral ("IV") says less than the heading it leads to.
        const QString title = link.text.isEmpty() || looksLikeNoteMarker(link.text) ? heading : link.text;
        cuts.push_back(Cut {line, title});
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
                cuts.back().title = text.headingText(int(i));
                continue;
            }
        }
        cuts.push_back(Cut {int(i), text.headingText(int(i))});
    }
    return cuts;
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
    return fromText(text, fallbackTitle, options);
}

BookImportResult HtmlBookReader::fromText(
    const ExtractedText& text, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    ImportedBook& book = result.book;
    book.format = u"HTML"_s;
    if (text.lines.empty()) {
        result.error = QCoreApplication::translate("HtmlBookReader", "The page holds no text to read aloud.");
        return result;
    }
    book.title = text.title;
    if (book.title.isEmpty())
        book.title = text.headingText(text.firstHeading());
    if (book.title.isEmpty())
        book.title = fallbackTitle;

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
        front.text = text.join(0, to);
        front.matter = cuts.empty() ? SectionMatter::Body : SectionMatter::FrontOrBack;
        book.sections.push_back(std::move(front));
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        BookSection section;
        section.title = cuts[i].title;
        section.text = text.join(cuts[i].line, i + 1 < cuts.size() ? cuts[i + 1].line : int(text.lines.size()));
        if (BookMatter::isFrontOrBackByName(section.title, QString(), BookMatter::kFewWords, true))
            section.matter = SectionMatter::FrontOrBack;
        book.sections.push_back(std::move(section));
    }
    for (BookSection& section : book.sections)
        section.wordCount = HtmlTextExtractor::countWords(section.text);
    return result;
}
