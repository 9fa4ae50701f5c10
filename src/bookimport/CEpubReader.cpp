/*
 * Turns an EPUB held in memory into a book. The package supplies the metadata and cover. Each HTML
 * document of the spine is then parsed, extracted to text and fed in reading order to a section
 * builder. The builder keeps the sections made so far, because a document may continue the last
 * one, and decides front, body or non-linear matter per document. take() adds word counts once
 * every document is in.
 */
#include "bookimport/CEpubReader.h"

#include "bookimport/CBookMatter.h"
#include "bookimport/CEpubPackage.h"
#include "bookimport/CHtmlTextExtractor.h"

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
    // The first line of the piece within the document's extracted lines.
    int from = 0;
    QString label;
};

class CSectionBuilder
{
public:
    CSectionBuilder(const CEpubPackage& package, const CBookImportOptions& options)
        : m_package(package)
        , m_options(options)
    {
    }

    void addDocument(const CSpineItem& item, const CExtractedText& text)
    {
        if (text.lines.empty())
            return; // no body text: a picture page or an empty file
        std::vector<const CNavEntry*> entries = entriesFor(item);

        // A document the table of contents does not name, that is not marked
        // as front or back matter and starts with no heading continues the
        // previous one (a chapter split over files).
        if (!m_package.navigation().empty() && entries.empty() && text.firstHeading(0, 1) < 0 && !m_sections.empty()
            && m_sections.back().matter == SectionMatter::Body && item.linear && !item.isNavigation
            && !markedAsMatter(item, text)) {
            // The continuation is joined to the last section's text, which keeps its title and
            // matter.
            m_sections.back().text += u'\n' + text.join(0, int(text.lines.size()));
            return;
        }

        const SectionMatter matter = matterOf(item, text, entries);
        std::vector<Piece> pieces {Piece {0, entries.empty() ? QString() : entries.front()->label}};
        if (m_options.splitLevel > 0) {
            for (const CNavEntry* entry : entries) {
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
            // Sorting by start line and removing equal starts keeps, of two entries on one line,
            // the one met first.
            std::stable_sort(
                pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.from < b.from; });
            pieces.erase(std::unique(pieces.begin(), pieces.end(),
                             [](const Piece& a, const Piece& b) { return a.from == b.from; }),
                pieces.end());
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Each piece runs to the next piece's start; a piece starting at or past the end of
            // the text is empty and gives no section.
            const int to = i + 1 < pieces.size() ? pieces[i + 1].from : int(text.lines.size());
            if (to <= pieces[i].from)
                continue;
            CBookSection section;
            section.title = pieces[i].label;
            // The title is chosen in this order: the navigation label, the first heading inside
            // the piece, the document's title (first piece only), then "Section N" with N one more
            // than the sections made so far.
            if (section.title.isEmpty())
                section.title = text.headingText(text.firstHeading(pieces[i].from, to));
            if (section.title.isEmpty() && i == 0)
                section.title = text.title;
            if (section.title.isEmpty())
                section.title = QCoreApplication::translate("CEpubReader", "Section %1").arg(m_sections.size() + 1);
            section.text = text.join(pieces[i].from, to);
            section.matter = matter;
            m_sections.push_back(std::move(section));
        }
    }

    std::vector<CBookSection> take()
    {
        // Word counts are computed here, once, and the sections are moved out, so this belongs
        // after the last document.
        for (CBookSection& section : m_sections)
            section.wordCount = CHtmlTextExtractor::countWords(section.text);
        return std::move(m_sections);
    }

private:
    std::vector<const CNavEntry*> entriesFor(const CSpineItem& item) const
    {
        std::vector<const CNavEntry*> entries;
        for (const CNavEntry& entry : m_package.navigation()) {
            if (entry.path == item.path)
                entries.push_back(&entry);
        }
        return entries;
    }

    std::optional<bool> marks(const CSpineItem& item, const CExtractedText& text) const
    {
        // A type carried by the body itself decides before the package's landmarks for this path;
        // nullopt means neither decides.
        const std::optional<bool> marked = CBookMatter::isFrontOrBackByType(text.bodyTypes);
        return marked ? marked : CBookMatter::isFrontOrBackByType(m_package.landmarkTypes(item.path));
    }

    bool markedAsMatter(const CSpineItem& item, const CExtractedText& text) const
    {
        return marks(item, text).value_or(false);
    }

    SectionMatter matterOf(
        const CSpineItem& item, const CExtractedText& text, const std::vector<const CNavEntry*>& entries) const
    {
        // The navigation document is always front or back matter.
        if (item.isNavigation)
            return SectionMatter::FrontOrBack;
        const std::optional<bool> marked = marks(item, text);
        bool frontOrBack = false;
        if (marked)
            frontOrBack = *marked;
        else {
            const QString label = entries.empty() ? QString() : entries.front()->label;
            // The name test runs only without marks, given the first entry's label, the file name,
            // the word count and whether the contents name the document.
            const int words = CHtmlTextExtractor::countWords(text.join(0, int(text.lines.size())));
            frontOrBack
                = CBookMatter::isFrontOrBackByName(label, QFileInfo(item.path).fileName(), words, !entries.empty());
        }
        if (frontOrBack)
            return SectionMatter::FrontOrBack;
        return item.linear ? SectionMatter::Body : SectionMatter::NonLinear;
    }

    const CEpubPackage& m_package;
    const CBookImportOptions& m_options;
    std::vector<CBookSection> m_sections;
};

} // namespace

CBookImportResult CEpubReader::read(const QByteArray& bytes, const CBookImportOptions& options)
{
    CBookImportResult result;
    CZipArchive archive;
    CEpubPackage package;
    if (!archive.open(bytes, result.error) || !package.read(archive, result.error))
        return result;

    CImportedBook& book = result.book;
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

    CSectionBuilder builder(package, options);
    for (const CSpineItem& item : package.spine()) {
        // An item is read when its media type is HTML or its path ends in "html" in any case, e.g.
        // chapter.XHTML; images and other items are skipped.
        if (!isHtmlType(item.mediaType) && !item.path.endsWith(u"html"_s, Qt::CaseInsensitive))
            continue;
        // A spine document that cannot be read fails the whole book with the archive's error.
        const std::optional<QByteArray> content = archive.read(item.path, result.error);
        if (!content)
            return result;
        builder.addDocument(item, CHtmlTextExtractor::extract(CXmlDocument::parseXhtml(*content)));
    }
    book.sections = builder.take();
    if (book.sections.empty())
        result.error = QCoreApplication::translate("CEpubReader", "The book holds no text to read aloud.");
    // Without a package title, the first section's title names the book, but only when there is a
    // section.
    if (book.title.isEmpty() && result.ok())
        book.title = book.sections.front().title;
    return result;
}
