#include "bookimport/PdfTextLayer.h"

// GLib's headers name a structure's member "signals", a word Qt's headers define.
#undef signals
#include <poppler.h>

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

struct GFree
{
    void operator()(void* data) const { g_free(data); }
};

struct Unref
{
    void operator()(void* object) const { g_object_unref(object); }
};

struct FreeAttributes
{
    void operator()(GList* list) const { poppler_page_free_text_attributes(list); }
};

// Far beyond any page. Poppler gives a page's text as a selection from one
// corner to the other: from corners this far out it starts at the first block
// in reading order and ends at the last, wherever they are on the page.
constexpr double kFar = 1e6;

// A page's text as poppler selects it: characters, each with its box (a
// space between words and a line's end have theirs), and runs of characters
// in one font.
struct Selection
{
    std::unique_ptr<gunichar, GFree> characters;
    glong length = 0;
    std::unique_ptr<PopplerRectangle, GFree> boxes;
    guint boxCount = 0;
    std::unique_ptr<GList, FreeAttributes> fonts;

    // Whether each character has its box. Where a page holds right-to-left
    // text, poppler's text is reordered for display (those runs turned round,
    // marks of direction put in) while the boxes are not.
    bool matchesBoxes() const
    {
        const gunichar* begin = characters.get();
        return gulong(length) == boxCount
            && std::none_of(begin, begin + length, [](gunichar c) { return c >= 0x202a && c <= 0x202e; });
    }
};

Selection select(PopplerPage* page, PopplerRectangle area)
{
    Selection selection;
    const std::unique_ptr<char, GFree> text(poppler_page_get_text_for_area(page, &area));
    if (!text)
        return selection;
    selection.characters.reset(g_utf8_to_ucs4_fast(text.get(), -1, &selection.length));
    PopplerRectangle* boxes = nullptr;
    if (poppler_page_get_text_layout_for_area(page, &area, &boxes, &selection.boxCount))
        selection.boxes.reset(boxes);
    else
        selection.boxCount = 0;
    selection.fonts.reset(poppler_page_get_text_attributes_for_area(page, &area));
    return selection;
}

// How a character's box follows the one before it in a word: poppler's boxes
// of a word's characters abut exactly along the line. The turn of the line
// (0: none; 1 to 3: quarter turns clockwise), or -1 where they do not abut:
// a word of its own starts there.
int follows(const PopplerRectangle& before, const PopplerRectangle& box)
{
    const bool sameRow = box.y1 == before.y1 && box.y2 == before.y2;
    const bool sameColumn = box.x1 == before.x1 && box.x2 == before.x2;
    if (sameRow && box.x1 == before.x2)
        return 0;
    if (sameColumn && box.y1 == before.y2)
        return 1;
    if (sameRow && box.x2 == before.x1)
        return 2;
    if (sameColumn && box.y2 == before.y1)
        return 3;
    return -1;
}

QRectF toRect(const PopplerRectangle& box)
{
    return QRectF(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
}

void append(QString& text, gunichar c)
{
    if (c <= 0x10ffff && !QChar::isSurrogate(char32_t(c)))
        text += QChar::fromUcs4(char32_t(c));
    else
        text += QChar::ReplacementCharacter;
}

// A code a font without a character map leaves behind: it names a glyph, not a letter.
bool isUnreadable(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return false;
    const QChar::Category category = c.category();
    return (category == QChar::Other_Control && c != u'\t') || category == QChar::Other_PrivateUse
        || category == QChar::Other_NotAssigned || c == QChar::ReplacementCharacter;
}

bool looksBold(QLatin1StringView fontName)
{
    const QString name = QString(fontName).toLower();
    return name.contains(u"bold"_s) || name.contains(u"black"_s) || name.contains(u"heavy"_s);
}

// A word as poppler made it, with the line of the selection it is on and its turn (-1: not known).
struct RawWord
{
    PdfWord word;
    int line = 0;
    int turn = -1;
};

// The selection's characters made into poppler's words again: a space or a
// line's end between them, or a break in the run of abutting boxes, or a
// change of font size (poppler starts a word there).
std::vector<RawWord> rawWords(const Selection& selection)
{
    std::vector<RawWord> words;
    bool open = false;
    int line = 0;
    GList* font = selection.fonts.get();
    const PopplerTextAttributes* boldChecked = nullptr;
    bool bold = false;
    for (glong i = 0; i < selection.length; ++i) {
        const gunichar c = selection.characters.get()[i];
        const PopplerRectangle& box = selection.boxes.get()[i];
        while (font && static_cast<const PopplerTextAttributes*>(font->data)->end_index < i)
            font = font->next;
        const auto* attributes = font ? static_cast<const PopplerTextAttributes*>(font->data) : nullptr;
        if (c == u' ' || c == u'\n') {
            if (open)
                words.back().word.spaceAfter = c == u' ';
            open = false;
            line += c == u'\n';
            continue;
        }
        const double size = attributes ? attributes->font_size : 0;
        if (open) {
            RawWord& word = words.back();
            const int turn = follows(selection.boxes.get()[i - 1], box);
            if (turn < 0 || (word.turn >= 0 && turn != word.turn) || size != word.word.size) {
                word.word.spaceAfter = false;
                open = false;
            } else {
                word.turn = turn;
                word.word.box |= toRect(box);
                append(word.word.text, c);
                continue;
            }
        }
        if (attributes && attributes != boldChecked) {
            bold = looksBold(QLatin1StringView(attributes->font_name));
            boldChecked = attributes;
        }
        RawWord word;
        word.word.box = toRect(box);
        word.word.size = size;
        word.word.bold = attributes && bold;
        word.line = line;
        append(word.word.text, c);
        words.push_back(std::move(word));
        open = true;
    }
    if (open)
        words.back().word.spaceAfter = false;
    return words;
}

// A line is turned as a whole: its words of one letter, whose turn their
// boxes do not show, are turned as the rest of it.
void turnAsTheirLines(std::vector<RawWord>& words)
{
    for (std::size_t from = 0; from < words.size();) {
        std::size_t to = from;
        int turn = 0;
        for (; to < words.size() && words[to].line == words[from].line; ++to) {
            if (words[to].turn > 0 && turn == 0)
                turn = words[to].turn;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (words[i].turn < 0)
                words[i].turn = turn;
        }
        from = to;
    }
}

// The words as poppler's C++ interface gives them, in their order on the line
// (left to right), for a page whose characters do not match their boxes. It
// is several times slower: it copies the document's object table and scans
// the page's fonts.
std::vector<RawWord> cppWords(const poppler::page& page)
{
    std::vector<RawWord> words;
    // Runs of words share a font: its name is looked at once a run.
    std::string fontName;
    bool bold = false;
    for (const poppler::text_box& box : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::ustring text = box.text();
        const poppler::rectf bbox = box.bbox();
        RawWord word;
        word.word.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(text.size()));
        word.word.box = QRectF(bbox.x(), bbox.y(), bbox.width(), bbox.height());
        word.word.size = box.has_font_info() ? box.get_font_size() : 0;
        if (box.has_font_info()) {
            std::string name = box.get_font_name();
            if (name != fontName) {
                bold = looksBold(QLatin1StringView(name));
                fontName = std::move(name);
            }
        }
        word.word.bold = box.has_font_info() && bold;
        word.word.spaceAfter = box.has_space_after();
        word.turn = box.rotation();
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

PdfTextLayer::PdfTextLayer(const QByteArray& bytes)
    : m_bytes(bytes)
{
    GBytes* data = g_bytes_new_static(m_bytes.constData(), gsize(m_bytes.size()));
    m_document = poppler_document_new_from_bytes(data, nullptr, nullptr);
    g_bytes_unref(data);
}

PdfTextLayer::~PdfTextLayer()
{
    if (m_document)
        g_object_unref(m_document);
}

int PdfTextLayer::pageCount() const
{
    return m_document ? poppler_document_get_n_pages(m_document) : 0;
}

std::optional<std::vector<PdfWord>> PdfTextLayer::words(int index, PdfPage& page) const
{
    if (!m_document)
        return std::nullopt;
    const std::unique_ptr<PopplerPage, Unref> popplerPage(poppler_document_get_page(m_document, index));
    if (!popplerPage)
        return std::nullopt;
    double width = 0;
    double height = 0;
    poppler_page_get_size(popplerPage.get(), &width, &height);
    page.rect = QRectF(0, 0, width, height);

    const Selection selection = select(popplerPage.get(), PopplerRectangle {-kFar, -kFar, kFar, kFar});
    std::vector<RawWord> raw;
    if (selection.matchesBoxes()) {
        raw = rawWords(selection);
        turnAsTheirLines(raw);
    } else {
        // Right-to-left text: the words as poppler's C++ interface gives them.
        if (!m_cppDocument)
            m_cppDocument.reset(poppler::document::load_from_raw_data(m_bytes.constData(), int(m_bytes.size())));
        const std::unique_ptr<poppler::page> cppPage(m_cppDocument ? m_cppDocument->create_page(index) : nullptr);
        if (!cppPage)
            return std::nullopt;
        raw = cppWords(*cppPage);
    }

    std::vector<PdfWord> words;
    words.reserve(raw.size());
    for (RawWord& word : raw) {
        QString& text = word.word.text;
        page.characters += int(text.size());
        const auto unreadable = std::count_if(text.begin(), text.end(), isUnreadable);
        page.unreadable += int(unreadable);
        if (unreadable > 0)
            text.removeIf(isUnreadable);
        // A word turned along the margin is a stamp or a label, not the text.
        if (text.isEmpty() || word.turn != 0)
            continue;
        if (word.word.size <= 0)
            word.word.size = word.word.box.height();
        words.push_back(std::move(word.word));
    }
    return words;
}
