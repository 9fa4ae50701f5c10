#include "bookimport/CEpubReader.h"

#include "bookimport/CBookMatter.h"
#include "bookimport/CEpubPackage.h"
#include "bookimport/CHtmlTextExtractor.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool IsHtmlType(const QString& mediaType)
{
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s;
}

// A piece of a document that becomes a section.
struct Piece
{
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

    void AddDocument(const CSpineItem& item, const CExtractedText& text)
    {
        if (text.lines.empty())
            return; // no body text: a picture page or an empty file
        std::vector<const CNavEntry*> entries = EntriesFor(item);

        // A document the table of contents does not name, that is not marked
        // as front or back matter and starts with no heading continues the
        // previous one (a chapter split over files).
        if (!m_package.Navigation().empty() && entries.empty() && text.FirstHeading(0, 1) < 0 && !m_sections.empty()
            && m_sections.back().matter == SectionMatter::Body && item.linear && !item.isNavigation
            && !MarkedAsMatter(item, text)) {
            m_sections.back().text += u'\n' + text.Join(0, int(text.lines.size()));
            return;
        }

        const SectionMatter matter = MatterOf(item, text, entries);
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
            CBookSection section;
            section.title = pieces[i].label;
            if (section.title.isEmpty())
                section.title = text.HeadingText(text.FirstHeading(pieces[i].from, to));
            if (section.title.isEmpty() && i == 0)
                section.title = text.title;
            if (section.title.isEmpty())
                section.title = QCoreApplication::translate("CEpubReader", "Section %1").arg(m_sections.size() + 1);
            section.text = text.Join(pieces[i].from, to);
            section.matter = matter;
            m_sections.push_back(std::move(section));
        }
    }

    std::vector<CBookSection> Take()
    {
        for (CBookSection& section : m_sections)
            section.wordCount = CHtmlTextExtractor::CountWords(section.text);
        return std::move(m_sections);
    }

private:
    std::vector<const CNavEntry*> EntriesFor(const CSpineItem& item) const
    {
        std::vector<const CNavEntry*> entries;
        for (const CNavEntry& entry : m_package.Navigation()) {
            if (entry.path == item.path)
                entries.push_back(&entry);
        }
        return entries;
    }

    std::optional<bool> Marks(const CSpineItem& item, const CExtractedText& text) const
    {
        const std::optional<bool> marked = CBookMatter::IsFrontOrBackByType(text.bodyTypes);
        return marked ? marked : CBookMatter::IsFrontOrBackByType(m_package.LandmarkTypes(item.path));
    }

    bool MarkedAsMatter(const CSpineItem& item, const CExtractedText& text) const
    {
        return Marks(item, text).value_or(false);
    }

    SectionMatter MatterOf(
        const CSpineItem& item, const CExtractedText& text, const std::vector<const CNavEntry*>& entries) const
    {
        if (item.isNavigation)
            return SectionMatter::FrontOrBack;
        const std::optional<bool> marked = Marks(item, text);
        bool frontOrBack = false;
        if (marked)
            frontOrBack = *marked;
        else {
            const QString label = entries.empty() ? QString() : entries.front()->label;
            const int words = CHtmlTextExtractor::CountWords(text.Join(0, int(text.lines.size())));
            frontOrBack
                = CBookMatter::IsFrontOrBackByName(label, QFileInfo(item.path).fileName(), words, !entries.empty());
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

CBookImportResult CEpubReader::Read(const QByteArray& bytes, const CBookImportOptions& options)
{
    CBookImportResult result;
    CZipArchive archive;
    CEpubPackage package;
    if (!archive.Open(bytes, result.error) || !package.Read(archive, result.error))
        return result;

    CImportedBook& book = result.book;
    book.format = package.Version() == 3 ? u"EPUB 3"_s : u"EPUB 2"_s;
    book.title = package.Title();
    book.author = package.Author();
    book.language = package.Language();
    if (!package.CoverPath().isEmpty()) {
        QString ignored; // a book without its cover picture is still a book
        if (const std::optional<QByteArray> cover = archive.Read(package.CoverPath(), ignored)) {
            book.cover = *cover;
            book.coverMediaType = package.CoverMediaType();
        }
    }

    CSectionBuilder builder(package, options);
    for (const CSpineItem& item : package.Spine()) {
        if (!IsHtmlType(item.mediaType) && !item.path.endsWith(u"html"_s, Qt::CaseInsensitive))
            continue;
        const std::optional<QByteArray> content = archive.Read(item.path, result.error);
        if (!content)
            return result;
        builder.AddDocument(item, CHtmlTextExtractor::Extract(CXmlDocument::ParseXhtml(*content)));
    }
    book.sections = builder.Take();
    if (book.sections.empty())
        result.error = QCoreApplication::translate("CEpubReader", "The book holds no text to read aloud.");
    if (book.title.isEmpty() && result.Ok())
        book.title = book.sections.front().title;
    return result;
}
