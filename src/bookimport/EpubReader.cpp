#include "bookimport/EpubReader.h"

#include "bookimport/BookMatter.h"
#include "bookimport/EpubPackage.h"
#include "bookimport/HtmlTextExtractor.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isHtmlType(const QString& mediaType)
{
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s;
}

// A piece of a document that becomes a section.
struct Piece
{
    int from = 0;
    QString label;
};

class SectionBuilder
{
public:
    SectionBuilder(const EpubPackage& package, const BookImportOptions& options)
        : m_package(package)
        , m_options(options)
    {
    }

    void addDocument(const SpineItem& item, const ExtractedText& text)
    {
        if (text.lines.empty())
            return; // no body text: a picture page or an empty file
        std::vector<const NavEntry*> entries = entriesFor(item);

        // A document the table of contents does not name, that is not marked
        // as front or back matter and starts with no heading continues the
        // previous one (a chapter split over files).
        if (!m_package.navigation().empty() && entries.empty() && text.firstHeading(0, 1) < 0 && !m_sections.empty()
            && m_sections.back().matter == SectionMatter::Body && item.linear && !item.isNavigation
            && !markedAsMatter(item, text)) {
            m_sections.back().text += u'\n' + text.join(0, int(text.lines.size()));
            return;
        }

        const SectionMatter matter = matterOf(item, text, entries);
        std::vector<Piece> pieces {Piece {0, entries.empty() ? QString() : entries.front()->label}};
        if (m_options.splitLevel > 0) {
            for (const NavEntry* entry : entries) {
                if (entry->depth > m_options.splitLevel || entry->fragment.isEmpty())
                    continue;
                const auto anchor = text.anchors.constFind(entry->fragment);
                if (anchor == text.anchors.constEnd())
                    continue;
                if (anchor->line <= 0)
                    pieces.front().label = entry->label;
                else
                    pieces.push_back(Piece {anchor->line, entry->label});
            }
            std::stable_sort(
                pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.from < b.from; });
            pieces.erase(std::unique(pieces.begin(), pieces.end(),
                             [](const Piece& a, const Piece& b) { return a.from == b.from; }),
                pieces.end());
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const int to = i + 1 < pieces.size() ? pieces[i + 1].from : int(text.lines.size());
            if (to <= pieces[i].from)
                continue;
            BookSection section;
            section.title = pieces[i].label;
            if (section.title.isEmpty())
                section.title = text.headingText(text.firstHeading(pieces[i].from, to));
            if (section.title.isEmpty() && i == 0)
                section.title = text.title;
            if (section.title.isEmpty())
                section.title = QCoreApplication::translate("EpubReader", "Section %1").arg(m_sections.size() + 1);
            section.text = text.join(pieces[i].from, to);
            section.matter = matter;
            m_sections.push_back(std::move(section));
        }
    }

    std::vector<BookSection> take()
    {
        for (BookSection& section : m_sections)
            section.wordCount = HtmlTextExtractor::countWords(section.text);
        return std::move(m_sections);
    }

private:
    std::vector<const NavEntry*> entriesFor(const SpineItem& item) const
    {
        std::vector<const NavEntry*> entries;
        for (const NavEntry& entry : m_package.navigation()) {
            if (entry.path == item.path)
                entries.push_back(&entry);
        }
        return entries;
    }

    std::optional<bool> marks(const SpineItem& item, const ExtractedText& text) const
    {
        const std::optional<bool> marked = BookMatter::isFrontOrBackByType(text.bodyTypes);
        return marked ? marked : BookMatter::isFrontOrBackByType(m_package.landmarkTypes(item.path));
    }

    bool markedAsMatter(const SpineItem& item, const ExtractedText& text) const
    {
        return marks(item, text).value_or(false);
    }

    SectionMatter matterOf(
        const SpineItem& item, const ExtractedText& text, const std::vector<const NavEntry*>& entries) const
    {
        if (item.isNavigation)
            return SectionMatter::FrontOrBack;
        const std::optional<bool> marked = marks(item, text);
        bool frontOrBack = false;
        if (marked)
            frontOrBack = *marked;
        else {
            const QString label = entries.empty() ? QString() : entries.front()->label;
            const int words = HtmlTextExtractor::countWords(text.join(0, int(text.lines.size())));
            frontOrBack
                = BookMatter::isFrontOrBackByName(label, QFileInfo(item.path).fileName(), words, !entries.empty());
        }
        if (frontOrBack)
            return SectionMatter::FrontOrBack;
        return item.linear ? SectionMatter::Body : SectionMatter::NonLinear;
    }

    const EpubPackage& m_package;
    const BookImportOptions& m_options;
    std::vector<BookSection> m_sections;
};

} // namespace

BookImportResult EpubReader::read(const QByteArray& bytes, const BookImportOptions& options)
{
    BookImportResult result;
    ZipArchive archive;
    EpubPackage package;
    if (!archive.open(bytes, result.error) || !package.read(archive, result.error))
        return result;

    ImportedBook& book = result.book;
    book.format = package.version() == 3 ? u"EPUB 3"_s : u"EPUB 2"_s;
    book.title = package.title();
    book.author = package.author();
    book.language = package.language();
    if (!package.coverPath().isEmpty()) {
        QString ignored; // a book without its cover picture is still a book
        if (const std::optional<QByteArray> cover = archive.read(package.coverPath(), ignored)) {
            book.cover = *cover;
            book.coverMediaType = package.coverMediaType();
        }
    }

    SectionBuilder builder(package, options);
    for (const SpineItem& item : package.spine()) {
        if (!isHtmlType(item.mediaType) && !item.path.endsWith(u"html"_s, Qt::CaseInsensitive))
            continue;
        const std::optional<QByteArray> content = archive.read(item.path, result.error);
        if (!content)
            return result;
        builder.addDocument(item, HtmlTextExtractor::extract(XmlDocument::parseXhtml(*content)));
    }
    book.sections = builder.take();
    if (book.sections.empty())
        result.error = QCoreApplication::translate("EpubReader", "The book holds no text to read aloud.");
    if (book.title.isEmpty() && result.ok())
        book.title = book.sections.front().title;
    return result;
}
