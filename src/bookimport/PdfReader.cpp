#include "bookimport/PdfReader.h"

#include "bookimport/BookMatter.h"
#include "bookimport/ChapterNotes.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/LibraryBoilerplate.h"
#include "bookimport/PdfHyphenation.h"
#include "bookimport/PdfNotes.h"
#include "bookimport/PdfOutline.h"
#include "bookimport/PdfPageFurniture.h"
#include "bookimport/PdfPageText.h"
#include "bookimport/PdfParagraphs.h"
#include "bookimport/PdfTextLayer.h"

#include <poppler-document.h>
#include <poppler-global.h>

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Poppler writes its complaints about a damaged file to standard error; the
// import says what is wrong in its own words.
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

QString toQString(const poppler::ustring& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(text.size())).simplified();
}

// A PDF ends with "%%EOF"; a file cut short while copying or downloading does not.
bool hasEnd(const QByteArray& bytes)
{
    return bytes.right(2048).contains("%%EOF");
}

QString joined(const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to)
{
    QStringList lines;
    for (std::size_t i = from; i < to; ++i)
        lines.append(paragraphs[i].text);
    return lines.join(u'\n');
}

QStringList lines(const std::vector<PdfParagraph>& paragraphs, std::size_t from, std::size_t to)
{
    QStringList result;
    for (std::size_t i = from; i < to; ++i)
        result.append(paragraphs[i].text);
    return result;
}

class SectionMaker
{
public:
    SectionMaker(
        ImportedBook& book, const std::vector<PdfParagraph>& paragraphs, const QStringList& outlineTitles, bool notes)
        : m_book(book)
        , m_paragraphs(paragraphs)
        , m_links(outlineTitles)
        , m_notes(notes)
    {
        for (const QString& title : outlineTitles) {
            const QString folded = PdfOutline::folded(title);
            if (folded.size() >= 4 && !m_foldedTitles.contains(folded))
                m_foldedTitles.append(folded);
        }
    }

    void add(const QString& title, std::size_t from, std::size_t to, SectionMatter matter)
    {
        if (from >= to)
            return;
        BookSection section;
        section.title = title;
        section.text = joined(m_paragraphs, from, to);
        section.wordCount = HtmlTextExtractor::countWords(section.text);
        section.matter = matter;
        if (matter == SectionMatter::Body
            && (BookMatter::isFrontOrBackByName(title, QString(), section.wordCount, true)
                || BookMatter::looksLikeTitlePage(title, section.text, m_book.title, m_book.author)
                || BookMatter::looksLikeLinkList(lines(m_paragraphs, from, to), m_links) || listsOutline(section.text)))
            section.matter = SectionMatter::FrontOrBack;
        if (m_notes) {
            QStringList notes;
            for (std::size_t i = from; i < to; ++i)
                notes.append(QStringList(m_paragraphs[i].notes.begin(), m_paragraphs[i].notes.end()));
            section.text = ChapterNotes::withNotes(section.text, notes);
            section.wordCount = HtmlTextExtractor::countWords(section.text);
        }
        m_book.sections.push_back(std::move(section));
    }

    // What comes before the first chapter (a title page, contents, a preface, a
    // paper's abstract), in parts at its headings, each judged on its own.
    void addOpening(std::size_t from, std::size_t to)
    {
        std::size_t start = from;
        QString title = PdfReader::tr("Front Matter");
        for (std::size_t i = from; i <= to; ++i) {
            const bool heading = i < to && m_paragraphs[i].heading && (i == from || !m_paragraphs[i - 1].heading);
            if (i < to && !heading)
                continue;
            if (i > start) {
                const int words = HtmlTextExtractor::countWords(joined(m_paragraphs, start, i));
                add(title, start, i,
                    BookMatter::isFrontOrBackByName(QString(), QString(), words, false) ? SectionMatter::FrontOrBack
                                                                                        : SectionMatter::Body);
            }
            if (i < to) {
                start = i;
                title = m_paragraphs[i].text;
            }
        }
    }

private:
    // A contents page: it names several of the outline's entries.
    bool listsOutline(const QString& text) const
    {
        const QString folded = PdfOutline::folded(text);
        int named = 0;
        qsizetype letters = 0;
        for (const QString& title : m_foldedTitles) {
            if (folded.contains(title)) {
                ++named;
                letters += title.size();
            }
        }
        return named >= 3 && letters * 2 >= folded.size();
    }

    ImportedBook& m_book;
    const std::vector<PdfParagraph>& m_paragraphs;
    BookMatter::LinkTexts m_links;
    QStringList m_foldedTitles;
    bool m_notes;
};

// Reads the pages [from, to) with the thread's own text layer (`shared` on the
// calling thread, else one opened here): a poppler document is not to be
// shared between threads, while separate ones are independent.
struct PageRange
{
    int from = 0;
    int to = 0;
    std::vector<PdfPage> pages;
    int failedPage = -1; // the first page that could not be read
};

void readRange(const PdfTextLayer* shared, const QByteArray& bytes, PageRange& range)
{
    try {
        std::unique_ptr<PdfTextLayer> own;
        if (!shared) {
            own = std::make_unique<PdfTextLayer>(bytes);
            shared = own.get();
        }
        if (!shared->isOpen()) {
            range.failedPage = range.from;
            return;
        }
        range.pages.reserve(std::size_t(range.to - range.from));
        for (int i = range.from; i < range.to; ++i) {
            std::optional<PdfPage> page = PdfPageText::read(*shared, i);
            if (!page) {
                range.failedPage = i;
                return;
            }
            range.pages.push_back(std::move(*page));
        }
    } catch (const std::exception&) {
        // Out of memory on a page of a hostile file: said as the other damage is.
        range.failedPage = range.from + int(range.pages.size());
    }
}

// The pages read in parallel, a run of pages a thread: taking the words off
// the pages is most of an import's time, and each page is read on its own. A
// thread's own copy of the document costs a millisecond or two, so a thread is
// worth it from a few pages on (seven pages are read by two).
std::vector<PdfPage> readAllPages(const poppler::document& document, const QByteArray& bytes, QString& error)
{
    const int count = document.pages();
    constexpr int kPagesPerThread = 3;
    const int threads = std::clamp(std::min(QThread::idealThreadCount(), 8), 1, std::max(1, count / kPagesPerThread));
    std::vector<PageRange> ranges;
    ranges.resize(std::size_t(threads));
    for (int t = 0; t < threads; ++t) {
        ranges[std::size_t(t)].from = int(qint64(count) * t / threads);
        ranges[std::size_t(t)].to = int(qint64(count) * (t + 1) / threads);
    }
    // This thread's text layer is opened first, so that the GLib types the
    // layers are made of are set up before any other thread makes one.
    const PdfTextLayer layer(bytes);
    std::vector<std::thread> workers;
    try {
        for (std::size_t t = 1; t < ranges.size(); ++t)
            workers.emplace_back(readRange, nullptr, std::cref(bytes), std::ref(ranges[t]));
    } catch (const std::system_error&) {
        // No more threads to be had: the ranges left are read here.
    }
    readRange(&layer, bytes, ranges.front());
    for (std::size_t t = workers.size() + 1; t < ranges.size(); ++t)
        readRange(&layer, bytes, ranges[t]);
    for (std::thread& worker : workers)
        worker.join();

    std::vector<PdfPage> pages;
    pages.reserve(std::size_t(count));
    for (PageRange& range : ranges) {
        if (range.failedPage >= 0) {
            error = PdfReader::tr("The PDF is damaged: page %1 cannot be read.").arg(range.failedPage + 1);
            return {};
        }
        std::move(range.pages.begin(), range.pages.end(), std::back_inserter(pages));
    }
    return pages;
}

// The document's text as pages of lines, or a message saying why it has none to read.
std::vector<PdfPage> readPages(const poppler::document& document, const QByteArray& bytes, QString& error)
{
    std::vector<PdfPage> pages = readAllPages(document, bytes, error);
    int characters = 0;
    int unreadablePages = 0;
    int textPages = 0;
    for (const PdfPage& read : pages) {
        characters += read.characters;
        textPages += read.characters > 0;
        unreadablePages += read.unreadable * 3 > read.characters;
    }
    if (!error.isEmpty())
        return {};
    if (characters == 0) {
        error = PdfReader::tr("The PDF holds pictures of its pages but no text (it is a scan). "
                              "Its text must be recognised first, for example with \u201Cocrmypdf book.pdf "
                              "book-text.pdf\u201D; then import the new file.");
    } else if (unreadablePages * 2 > textPages) {
        error = PdfReader::tr("The text of this PDF cannot be read: its fonts do not say which letters they "
                              "draw. Its text must be recognised anew first, for example with \u201Cocrmypdf "
                              "--force-ocr book.pdf book-text.pdf\u201D; then import the new file.");
    }
    if (!error.isEmpty())
        pages.clear();
    return pages;
}

} // namespace

bool PdfReader::looksLikePdf(const QByteArray& start)
{
    const qsizetype at = start.left(1024).indexOf("%PDF-");
    return at == 0 || (at > 0 && (start[at - 1] == '\n' || start[at - 1] == '\r'));
}

BookImportResult PdfReader::read(
    const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options)
{
    silencePoppler();
    BookImportResult result;
    ImportedBook& book = result.book;
    book.format = u"PDF"_s;
    if (!hasEnd(bytes)) {
        result.error = tr("The PDF is incomplete: it was cut short, perhaps while it was copied or downloaded.");
        return result;
    }
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
    if (!document) {
        result.error = tr("The PDF is damaged and cannot be read.");
        return result;
    }
    if (document->is_locked()) {
        result.error
            = tr("The PDF is protected by a password. Save a copy without the password (for example "
                 "with \u201Cqpdf --decrypt --password=\u2026 book.pdf open.pdf\u201D), then import that copy.");
        return result;
    }
    if (document->pages() <= 0) {
        result.error = tr("The PDF has no pages.");
        return result;
    }
    std::vector<PdfPage> pages = readPages(*document, bytes, result.error);
    if (!result.ok())
        return result;

    bool bodyBold = false;
    const double bodySize = PdfParagraphs::bodySize(pages, &bodyBold);
    PdfPageFurniture::mark(pages, bodySize);
    PdfNotes::mark(pages, bodySize);
    const std::vector<PdfParagraph> paragraphs = PdfParagraphs::make(pages, bodySize, bodyBold, PdfHyphenation(pages));
    pages.clear();
    if (paragraphs.empty()) {
        result.error = tr("The PDF holds no text to read aloud.");
        return result;
    }

    book.title = toQString(document->get_title());
    book.author = toQString(document->get_author());
    if (book.title.isEmpty()) {
        for (const PdfParagraph& paragraph : paragraphs) {
            if (paragraph.page > 0)
                break;
            if (paragraph.heading) {
                book.title = paragraph.text;
                break;
            }
        }
    }
    if (book.title.isEmpty())
        book.title = fallbackTitle;

    const QStringList texts = lines(paragraphs, 0, paragraphs.size());
    LibraryBounds bounds = LibraryBoilerplate::find(texts);
    if (bounds.bodyFrom >= bounds.bodyTo)
        bounds = LibraryBounds {0, int(texts.size())};
    const auto bodyFrom = std::size_t(bounds.bodyFrom);
    const auto bodyTo = std::size_t(bounds.bodyTo);

    const std::vector<PdfOutline::Entry> allEntries = PdfOutline::entries(*document, 64);
    std::vector<PdfOutline::Entry> entries;
    QStringList outlineTitles;
    for (const PdfOutline::Entry& entry : allEntries) {
        outlineTitles.append(entry.title);
        if (entry.depth <= std::max(1, options.splitLevel))
            entries.push_back(entry);
    }
    std::vector<PdfChapterMark> marks = PdfOutline::place(entries, paragraphs, bodyFrom, bodyTo);
    if (marks.empty())
        marks = PdfOutline::fromHeadings(paragraphs, bodyFrom, bodyTo, options.splitLevel);

    SectionMaker maker(book, paragraphs, outlineTitles, options.notes);
    maker.add(tr("library header"), 0, bodyFrom, SectionMatter::LibraryHeader);
    if (marks.empty()) {
        maker.add(book.title, bodyFrom, bodyTo, SectionMatter::Body);
    } else {
        maker.addOpening(bodyFrom, marks.front().paragraph);
        for (std::size_t i = 0; i < marks.size(); ++i)
            maker.add(marks[i].title, marks[i].paragraph, i + 1 < marks.size() ? marks[i + 1].paragraph : bodyTo,
                SectionMatter::Body);
    }
    maker.add(tr("licence"), bodyTo, paragraphs.size(), SectionMatter::Licence);
    return result;
}
