/*
 * Turns an EPUB held in memory into an imported book. EpubReader::read opens the archive and the
 * package, extracts the text of each HTML document of the spine, and registers every document with
 * one shared ChapterNotes before any section is made. A SectionBuilder then takes the documents in
 * spine order: addWrappedDocument splits off the e-text library's header and licence and hands the
 * body to addDocument, which makes one or more sections or extends the previous one. take runs
 * last and finishes each section. Sections and their note lists live in two vectors that are
 * pushed in step, so index i of one matches index i of the other.
 */
#include "bookimport/EpubReader.h"

#include "bookimport/BookCredits.h"
#include "bookimport/BookMatter.h"
#include "bookimport/ChapterNotes.h"
#include "bookimport/EpubPackage.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/LibraryBoilerplate.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Only these two exact media types match; the spine loop also accepts a path ending in "html"
// whatever its type.
bool isHtmlType(const QString& mediaType)
{
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s;
}

// A piece of a document that becomes a section.
struct Piece
{
    // The piece's first line in the document's text; it runs up to the next piece's first line or
    // to the document's end.
    int from = 0;
    // Empty when no navigation entry names the piece; the title then comes from a heading or a
    // fallback.
    QString label;
};

// Carries state from one document to the next (the last section, the licence flag, the first
// header), so documents must be added in reading order and take called once at the end.
class SectionBuilder
{
public:
    SectionBuilder(const EpubPackage& package, const BookImportOptions& options, ChapterNotes& notes)
        : m_package(package)
        , m_options(options)
        , m_notes(notes)
    {
    }

    // Splits off what the e-text library wrapped around the book: its header
    // and licence, as their own documents or sections of one.
    void addWrappedDocument(const SpineItem& item, const ExtractedText& text)
    {
        // Once a licence has begun in an earlier document, this whole document is licence and no
        // bounds are searched.
        if (m_inLicence) {
            addLibraryPart(text, 0, int(text.lines.size()), SectionMatter::Licence);
            return;
        }
        // The body is the lines from bodyFrom up to bodyTo; lines before it are header, lines
        // after it are licence.
        const LibraryBounds bounds = LibraryBoilerplate::find(text.lines);
        if (bounds.bodyFrom > 0) {
            // Only the first header met is kept for the credits; later headers still become
            // sections.
            if (m_headerLines.isEmpty())
                for (int i = 0; i < bounds.bodyFrom; ++i)
                    m_headerLines.append(text.lines[std::size_t(i)].text);
            addLibraryPart(text, 0, bounds.bodyFrom, SectionMatter::LibraryHeader);
        }
        // A document with no library marks is passed on unsliced; otherwise only a non-empty body
        // slice is added, so a document that is all header and licence adds no body.
        if (bounds.bodyFrom == 0 && bounds.bodyTo == int(text.lines.size()))
            addDocument(item, text);
        else if (bounds.bodyFrom < bounds.bodyTo)
            addDocument(item, text.slice(bounds.bodyFrom, bounds.bodyTo));
        if (bounds.bodyTo < int(text.lines.size())) {
            // Setting the flag makes every later document licence as well.
            addLibraryPart(text, bounds.bodyTo, int(text.lines.size()), SectionMatter::Licence);
            m_inLicence = true;
        }
    }

    // The lines of the first library header met (for the book's title and author).
    const QStringList& headerLines() const { return m_headerLines; }

    void addDocument(const SpineItem& item, const ExtractedText& text)
    {
        if (text.lines.empty())
            return; // no body text: a picture page or an empty file
        // Every navigation entry that points at this document, in navigation order.
        std::vector<const NavEntry*> entries = entriesFor(item);

        // A document the table of contents does not name, that is not marked
        // as front or back matter and starts with no heading continues the
        // previous one (a chapter split over files).
        if (!m_package.navigation().empty() && entries.empty() && text.firstHeading(0, 1) < 0 && !m_sections.empty()
            && m_sections.back().matter == SectionMatter::Body && item.linear && !item.isNavigation
            && !markedAsMatter(item, text) && !isLinkList(text)) {
            // Joined to the last section with a newline, and its notes are appended to that
            // section's list so both vectors stay aligned.
            m_sections.back().text += u'\n' + text.join(0, int(text.lines.size()), m_options.captions);
            m_sectionNotes.back() += m_notes.take(item.path, text, 0, int(text.lines.size()));
            return;
        }

        // Decided once per document; every piece of it shares this matter.
        const SectionMatter matter = matterOf(item, text, entries);
        // An entry that leads to a place further in names the piece there, not the one before it.
        const bool startsLater = m_options.splitLevel > 0 && !entries.empty() && !entries.front()->fragment.isEmpty()
            && text.anchors.value(entries.front()->fragment).line > 0;
        std::vector<Piece> pieces {Piece {0, entries.empty() || startsLater ? QString() : entries.front()->label}};
        if (m_options.splitLevel > 0) {
            for (const NavEntry* entry : entries) {
                // Entries deeper than the split level, and entries for the document's start (no
                // fragment), are not split points; fragments with no anchor are skipped as well.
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
            // The stable sort keeps navigation order among pieces at the same line, and unique
            // keeps the first of each run, so of two entries at one line the one listed first
            // gives the label.
            std::stable_sort(
                pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.from < b.from; });
            pieces.erase(std::unique(pieces.begin(), pieces.end(),
                             [](const Piece& a, const Piece& b) { return a.from == b.from; }),
                pieces.end());
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // For example, pieces starting at 0, 30 and 75 in a 100-line document give the ranges
            // 0–30, 30–75 and 75–100.
            const int to = i + 1 < pieces.size() ? pieces[i + 1].from : int(text.lines.size());
            // A piece whose start lies at or past the document's end gives no section and no note
            // list.
            if (to <= pieces[i].from)
                continue;
            BookSection section;
            section.title = pieces[i].label;
            // The title falls back in order: navigation label, first heading inside the piece, the
            // document's title (first piece only), then "Section N", where N is the number of
            // sections so far plus one.
            if (section.title.isEmpty())
                section.title = text.headingText(text.firstHeading(pieces[i].from, to));
            if (section.title.isEmpty() && i == 0)
                section.title = text.title;
            if (section.title.isEmpty())
                section.title = QCoreApplication::translate("EpubReader", "Section %1").arg(m_sections.size() + 1);
            section.text = text.join(pieces[i].from, to, m_options.captions);
            section.matter = matter;
            m_sections.push_back(std::move(section));
            // The notes ChapterNotes holds for this line range go with this section, pushed in
            // step with m_sections.
            m_sectionNotes.push_back(m_notes.take(item.path, text, pieces[i].from, to));
        }
    }

    // Moves the sections out, so this must be the builder's last call.
    std::vector<BookSection> take(const QString& bookTitle, const QString& author)
    {
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            BookSection& section = m_sections[i];
            // Notes are appended only when the options ask for them.
            if (m_options.notes)
                section.text = ChapterNotes::withNotes(section.text, m_sectionNotes[i]);
            const bool library
                = section.matter == SectionMatter::LibraryHeader || section.matter == SectionMatter::Licence;
            // Library parts keep their illustration markers.
            if (!library)
                section.text = LibraryBoilerplate::withoutIllustrationMarkers(section.text, m_options.captions, true);
            // A title page the book does not mark as one.
            if (section.matter == SectionMatter::Body
                && BookMatter::looksLikeTitlePage(section.title, section.text, bookTitle, author))
                section.matter = SectionMatter::FrontOrBack;
            // Counted after notes are added and markers removed, so the count matches the text
            // that will be read.
            section.wordCount = HtmlTextExtractor::countWords(section.text);
        }
        return std::move(m_sections);
    }

private:
    // A contents list or list of illustrations, marked or not.
    static bool isLinkList(const ExtractedText& text)
    {
        // Every line and every link text, whatever the link's target.
        QStringList lines;
        for (const TextLine& line : text.lines)
            lines.append(line.text);
        QStringList links;
        for (const TextLink& link : text.links)
            links.append(link.text);
        return BookMatter::looksLikeLinkList(lines, links);
    }

    void addLibraryPart(const ExtractedText& text, int from, int to, SectionMatter matter)
    {
        // Captions are always joined here, whatever the options say; an empty part adds nothing.
        const QString part = text.join(from, to, true);
        if (part.isEmpty())
            return;
        // A part of the same matter as the last section extends it, so a header or licence spread
        // over documents becomes one section.
        if (!m_sections.empty() && m_sections.back().matter == matter) {
            m_sections.back().text += u'\n' + part;
            return;
        }
        BookSection section;
        section.title = matter == SectionMatter::LibraryHeader
            ? QCoreApplication::translate("EpubReader", "library header")
            : QCoreApplication::translate("EpubReader", "licence");
        section.text = part;
        section.matter = matter;
        m_sections.push_back(std::move(section));
        // An empty note list keeps the notes vector aligned with the sections.
        m_sectionNotes.emplace_back();
    }

    std::vector<const NavEntry*> entriesFor(const SpineItem& item) const
    {
        // Pointers into the package's navigation, valid as long as the package the builder refers
        // to lives unchanged.
        std::vector<const NavEntry*> entries;
        for (const NavEntry& entry : m_package.navigation()) {
            if (entry.path == item.path)
                entries.push_back(&entry);
        }
        return entries;
    }

    std::optional<bool> marks(const SpineItem& item, const ExtractedText& text) const
    {
        // The document's own body types decide first, then the package's landmarks; an empty
        // optional means neither says.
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
        // The navigation document is always front or back matter.
        if (item.isNavigation)
            return SectionMatter::FrontOrBack;
        const std::optional<bool> marked = marks(item, text);
        bool frontOrBack = false;
        if (marked)
            frontOrBack = *marked;
        else {
            // Unmarked documents are judged by the first entry's label, the file name, the word
            // count of the whole document and whether the contents names the document, or by
            // looking like a link list.
            const QString label = entries.empty() ? QString() : entries.front()->label;
            const int words = HtmlTextExtractor::countWords(text.join(0, int(text.lines.size())));
            frontOrBack
                = BookMatter::isFrontOrBackByName(label, QFileInfo(item.path).fileName(), words, !entries.empty())
                || isLinkList(text);
        }
        if (frontOrBack)
            return SectionMatter::FrontOrBack;
        // Body matter that the spine marks non-linear is kept apart from the reading order.
        return item.linear ? SectionMatter::Body : SectionMatter::NonLinear;
    }

    const EpubPackage& m_package;
    const BookImportOptions& m_options;
    ChapterNotes& m_notes;
    std::vector<BookSection> m_sections;
    std::vector<QStringList> m_sectionNotes; // each section's notes, read at its end when asked for
    QStringList m_headerLines;
    bool m_inLicence = false; // the licence has begun: the documents after it are licence too
};

} // namespace

// Any failure to open the archive or read the package returns the result carrying that error and
// an empty book.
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

    // Every document is read before the chapters are made: a note may stand
    // in a document after the one that refers to it.
    ChapterNotes notes;
    // Holds pointers into package.spine(), which stays alive until read returns.
    std::vector<std::pair<const SpineItem*, ExtractedText>> documents;
    for (const SpineItem& item : package.spine()) {
        // For example "ch1.XHTML" is read even with another media type, because the suffix test
        // ignores case.
        if (!isHtmlType(item.mediaType) && !item.path.endsWith(u"html"_s, Qt::CaseInsensitive))
            continue;
        // One unreadable content document fails the whole import with the archive's error.
        const std::optional<QByteArray> content = archive.read(item.path, result.error);
        if (!content)
            return result;
        documents.emplace_back(&item, HtmlTextExtractor::extract(XmlDocument::parseXhtml(*content)));
        // Each document is registered with the notes before any section is built, so a reference
        // can find a note in a later document.
        notes.addDocument(item.path, documents.back().second);
    }
    SectionBuilder builder(package, options, notes);
    std::optional<ExtractedText> firstPage; // its metadata, where the package names no title or author
    for (auto& [item, text] : documents) {
        if (!firstPage) {
            // An empty slice of the first document keeps its metadata without lines; its links are
            // cleared too. Only the first document is used.
            firstPage = text.slice(0, 0);
            firstPage->links.clear();
        }
        builder.addWrappedDocument(*item, text);
        // Each document's text is freed once the builder has it, so a large book is not held
        // twice.
        text = ExtractedText();
    }
    // The package's metadata first, then what the pages say.
    if (firstPage) {
        // Credits from the first page and the first library header only fill what the package left
        // empty.
        const BookCredits credits = BookCredits::of(*firstPage, builder.headerLines());
        if (book.title.isEmpty())
            book.title = credits.title;
        if (book.author.isEmpty())
            book.author = credits.author;
    }
    book.sections = builder.take(book.title, book.author);
    if (book.sections.empty())
        result.error = QCoreApplication::translate("EpubReader", "The book holds no text to read aloud.");
    // The first section's title names a book that got no title from the package or its pages.
    if (book.title.isEmpty() && result.ok())
        book.title = book.sections.front().title;
    return result;
}
