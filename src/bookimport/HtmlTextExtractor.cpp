#include "bookimport/HtmlTextExtractor.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace {

// Deeper nesting than this is not real text; it is not walked (the stack stays small).
constexpr int kMaxDepth = 400;

const QSet<QString>& blockElements()
{
    static const QSet<QString> names {u"address"_s, u"article"_s, u"aside"_s, u"blockquote"_s, u"body"_s, u"caption"_s,
        u"center"_s, u"dd"_s, u"details"_s, u"dialog"_s, u"dir"_s, u"div"_s, u"dl"_s, u"dt"_s, u"fieldset"_s,
        u"figcaption"_s, u"figure"_s, u"footer"_s, u"form"_s, u"header"_s, u"hgroup"_s, u"hr"_s, u"html"_s, u"legend"_s,
        u"li"_s, u"main"_s, u"menu"_s, u"nav"_s, u"ol"_s, u"p"_s, u"section"_s, u"summary"_s, u"table"_s, u"tbody"_s,
        u"tfoot"_s, u"thead"_s, u"tr"_s, u"ul"_s};
    return names;
}

const QSet<QString>& skippedElements()
{
    static const QSet<QString> names {u"head"_s, u"script"_s, u"style"_s, u"noscript"_s, u"template"_s, u"svg"_s,
        u"math"_s, u"object"_s, u"iframe"_s, u"rt"_s, u"rp"_s, u"button"_s, u"input"_s, u"select"_s, u"textarea"_s,
        u"audio"_s, u"video"_s};
    return names;
}

// Notes shown only on demand, and the printed edition's page numbers.
bool isLeftOutByType(const QStringList& types)
{
    static const QSet<QString> names {u"pagebreak"_s, u"footnote"_s, u"endnote"_s, u"rearnote"_s, u"note"_s,
        u"noteref"_s, u"biblioref"_s, u"backlink"_s};
    for (const QString& type : types) {
        if (names.contains(type))
            return true;
    }
    return false;
}

bool hasPageNumberClass(const QStringList& classes)
{
    static const QSet<QString> names {
        u"pagenum"_s, u"pagenumber"_s, u"page-number"_s, u"pageno"_s, u"page-num"_s, u"pagebreak"_s};
    for (const QString& name : classes) {
        if (names.contains(name))
            return true;
    }
    return false;
}

bool isHidden(xmlNodePtr node)
{
    if (xmlHasProp(node, reinterpret_cast<const xmlChar*>("hidden")))
        return true;
    if (XmlDocument::attribute(node, "aria-hidden").compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression hiddenStyle(
        u"(display\\s*:\\s*none|visibility\\s*:\\s*hidden)"_s, QRegularExpression::CaseInsensitiveOption);
    return hiddenStyle.match(XmlDocument::attribute(node, "style")).hasMatch();
}

QStringList classesOf(xmlNodePtr node)
{
    return XmlDocument::attribute(node, "class").toLower().split(u' ', Qt::SkipEmptyParts);
}

// A picture's caption or credit line, or a box that holds a picture with its
// caption ("figcenter", "illustration" ...): its text belongs to the picture.
bool isCaption(xmlNodePtr node, const QString& name, const QStringList& classes)
{
    if (name == u"figcaption"_s || name == u"figure"_s)
        return true;
    bool pictureBox = false;
    for (const QString& token : classes) {
        if (token.contains(u"caption"_s) || token.contains(u"credit"_s))
            return true;
        pictureBox = pictureBox || token.startsWith(u"fig"_s) || token.startsWith(u"illus"_s);
    }
    return pictureBox && XmlDocument::find(node, "img") != nullptr;
}

// The library's own header and footer sections in its current page layout.
std::optional<LibraryPart> libraryPartOf(xmlNodePtr node, const QStringList& classes, bool bodyTextSeen)
{
    const QString id = XmlDocument::attribute(node, "id");
    if (id == u"pg-header"_s)
        return LibraryPart::Header;
    if (id == u"pg-footer"_s)
        return LibraryPart::Footer;
    if (classes.contains(u"pg-boilerplate"_s))
        return bodyTextSeen ? LibraryPart::Footer : LibraryPart::Header;
    return std::nullopt;
}

} // namespace

// "1", "[12]", "(iv)", "*", "†": what a note reference shows.
bool looksLikeNoteMarker(const QString& text)
{
    static const QRegularExpression marker(u"^[\\[\\(]?([0-9]{1,4}|[ivxlc]{1,6}|[a-z]|[*†‡§¶]{1,3})[\\]\\)]?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return marker.match(text).hasMatch();
}

namespace {

bool isNoteReference(xmlNodePtr node, const QString& name)
{
    if (name == u"a"_s) {
        const QString href = XmlDocument::attribute(node, "href");
        return href.contains(u'#') && looksLikeNoteMarker(XmlDocument::text(node));
    }
    if (name == u"sup"_s) // a superscript holding a link is a note marker
        return XmlDocument::find(node, "a") && looksLikeNoteMarker(XmlDocument::text(node));
    return false;
}

class Walker
{
public:
    explicit Walker(ExtractedText& out)
        : m_out(out)
    {
    }

    void walk(xmlNodePtr node, int depth)
    {
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
                addText(QString::fromUtf8(reinterpret_cast<const char*>(child->content)));
            else if (XmlDocument::isElement(child) && depth < kMaxDepth)
                element(child, depth + 1);
        }
    }

    void finish() { flush(); }

private:
    void element(xmlNodePtr node, int depth)
    {
        const QString name = XmlDocument::name(node);
        const QStringList classes = classesOf(node);
        if (skippedElements().contains(name) || isHidden(node) || hasPageNumberClass(classes)
            || isLeftOutByType(XmlDocument::semanticTypes(node)))
            return;
        if (isNoteReference(node, name)) {
            // Not spoken, but a contents list of bare numerals still names its targets.
            if (name == u"a"_s)
                m_out.links.push_back(TextLink {XmlDocument::attribute(node, "href"), XmlDocument::text(node)});
            return;
        }
        recordAnchor(node, name);
        if (name == u"br"_s) {
            flush();
            return;
        }
        if (name == u"img"_s || name == u"image"_s) {
            picture(node);
            return;
        }
        if (name == u"td"_s || name == u"th"_s)
            addText(u" "_s);

        const std::optional<LibraryPart> part = libraryPartOf(node, classes, m_bodyTextSeen);
        const bool caption = m_captionDepth == 0 && isCaption(node, name, classes);
        const bool heading
            = m_headingLevel == 0 && name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
        const bool block = heading || caption || part || blockElements().contains(name);
        if (block)
            flush();
        const LibraryPart outerPart = m_part;
        if (part)
            m_part = *part;
        if (caption)
            ++m_captionDepth;
        const std::size_t linesBefore = m_out.lines.size();
        if (heading) {
            m_headingLevel = name[1].digitValue();
            ++m_headingCount;
            m_headingImages = m_images;
            m_headingAlt.clear();
        }
        walkContent(node, name, depth);
        if (block)
            flush();
        if (heading) {
            if (m_out.lines.size() == linesBefore && m_images > m_headingImages)
                addPictureHeading();
            m_headingLevel = 0;
        }
        if (caption)
            --m_captionDepth;
        m_part = outerPart;
    }

    void walkContent(xmlNodePtr node, const QString& name, int depth)
    {
        if (name == u"pre"_s) {
            flush();
            ++m_preDepth;
            walk(node, depth);
            --m_preDepth;
            flush();
        } else if (name == u"a"_s && m_linkDepth == 0) {
            const qsizetype start = m_line.size();
            const int lines = int(m_out.lines.size());
            ++m_linkDepth;
            walk(node, depth);
            --m_linkDepth;
            const QString href = XmlDocument::attribute(node, "href");
            if (!href.isEmpty()) {
                const QString text = int(m_out.lines.size()) == lines ? m_line.mid(start) : XmlDocument::text(node);
                m_out.links.push_back(TextLink {href, text.simplified()});
            }
        } else {
            walk(node, depth);
        }
    }

    void picture(xmlNodePtr node)
    {
        ++m_images;
        const QString alt = XmlDocument::attribute(node, "alt").simplified();
        // A drop capital drawn as a picture: its letter starts the next word,
        // even when the picture sits in a box of its own.
        if (alt.size() == 1 && alt[0].isLetter()) {
            m_dropCap = alt;
            return;
        }
        if (m_headingLevel > 0 && m_headingAlt.isEmpty())
            m_headingAlt = alt;
    }

    // A heading drawn as a picture still marks where a chapter starts.
    void addPictureHeading()
    {
        TextLine line;
        line.text = m_headingAlt;
        line.headingLevel = m_headingLevel;
        line.heading = m_headingCount;
        line.imagesBefore = m_headingImages;
        line.pictureOnly = true;
        line.libraryPart = m_part;
        m_out.lines.push_back(std::move(line));
    }

    void recordAnchor(xmlNodePtr node, const QString& name)
    {
        QString id = XmlDocument::attribute(node, "id");
        if (id.isEmpty() && name == u"a"_s)
            id = XmlDocument::attribute(node, "name");
        if (!id.isEmpty() && !m_out.anchors.contains(id))
            m_out.anchors.insert(id, TextAnchor {int(m_out.lines.size()), m_images});
    }

    void addText(QString text)
    {
        text.remove(QChar(0x00AD)); // soft hyphen
        text.remove(QChar(0x200B)); // zero-width space
        text.replace(QChar(0x00A0), u' ');
        if (m_preDepth > 0) {
            const QStringList parts = text.split(u'\n');
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    flush();
                append(parts[i]);
            }
            return;
        }
        append(text);
    }

    void append(const QString& text)
    {
        for (const QChar c : text) {
            if (c.isSpace()) {
                // "A" and "I" are words of their own; any other drop capital
                // belongs to the word after it, blank or not.
                if (!m_dropCap.isEmpty() && !QStringView(u"AIOaio").contains(m_dropCap[0]))
                    continue;
                if (!m_dropCap.isEmpty())
                    startWord(true);
                m_pendingBlank = !m_line.isEmpty();
                continue;
            }
            startWord(false);
            m_line += c;
        }
    }

    // Before the first character of a word: the blank before it and a drop
    // capital waiting for it.
    void startWord(bool dropCapAlone)
    {
        if (m_line.isEmpty())
            m_lineImages = m_headingLevel > 0 ? m_headingImages : m_images;
        if (m_pendingBlank && !m_line.isEmpty())
            m_line += u' ';
        m_pendingBlank = false;
        m_line += m_dropCap;
        m_dropCap.clear();
        if (dropCapAlone)
            m_pendingBlank = true;
    }

    void flush()
    {
        m_pendingBlank = false;
        if (m_line.isEmpty())
            return;
        TextLine line;
        line.text = m_line;
        line.headingLevel = m_headingLevel;
        line.heading = m_headingLevel > 0 ? m_headingCount : 0;
        line.imagesBefore = m_lineImages;
        line.caption = m_captionDepth > 0;
        line.libraryPart = m_part;
        m_bodyTextSeen = m_bodyTextSeen || m_part == LibraryPart::None;
        m_out.lines.push_back(std::move(line));
        m_line.clear();
    }

    ExtractedText& m_out;
    QString m_line;
    bool m_pendingBlank = false;
    int m_images = 0;
    int m_lineImages = 0;
    int m_headingLevel = 0;
    int m_headingCount = 0;
    int m_headingImages = 0; // pictures before the current heading began
    QString m_headingAlt; // the first picture's alt text in the current heading
    QString m_dropCap; // a drop capital's letter waiting for its word
    int m_captionDepth = 0;
    int m_preDepth = 0;
    int m_linkDepth = 0;
    LibraryPart m_part = LibraryPart::None;
    bool m_bodyTextSeen = false;
};

} // namespace

namespace {

// The page's own description of the book: Dublin Core and author metadata.
void readMetadata(xmlNodePtr head, ExtractedText& out)
{
    for (xmlNodePtr meta : XmlDocument::children(head, "meta")) {
        const QString name = XmlDocument::attribute(meta, "name").toLower();
        const QString content = XmlDocument::attribute(meta, "content").simplified();
        if (content.isEmpty())
            continue;
        if ((name == u"dc.title"_s || name == u"dcterms.title"_s) && out.metaTitle.isEmpty())
            out.metaTitle = content;
        else if (name == u"dc.creator"_s || name == u"dcterms.creator"_s)
            out.metaCreators.append(content);
        else if (name == u"author"_s)
            out.metaAuthors.append(content);
    }
}

} // namespace

ExtractedText HtmlTextExtractor::extract(const XmlDocument& document)
{
    ExtractedText out;
    xmlNodePtr root = document.root();
    if (!root)
        return out;
    if (xmlNodePtr title = XmlDocument::find(root, "title"))
        out.title = XmlDocument::text(title);
    if (xmlNodePtr head = XmlDocument::find(root, "head"))
        readMetadata(head, out);
    xmlNodePtr body = XmlDocument::find(root, "body");
    if (!body)
        body = root;
    out.bodyTypes = XmlDocument::semanticTypes(body);
    // A body often wraps everything in one section that carries the type.
    const std::vector<xmlNodePtr> children = XmlDocument::children(body);
    if (!children.empty()) {
        const QString first = XmlDocument::name(children.front());
        if (first == u"section"_s || first == u"div"_s || first == u"article"_s)
            out.bodyTypes += XmlDocument::semanticTypes(children.front());
    }
    Walker walker(out);
    walker.walk(body, 0);
    walker.finish();
    return out;
}

int HtmlTextExtractor::countWords(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool blank = c.isSpace();
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

bool ExtractedText::landsOnHeading(const QString& id) const
{
    const auto found = anchors.constFind(id);
    if (found == anchors.constEnd() || found->line >= int(lines.size()))
        return false;
    const TextLine& line = lines[std::size_t(found->line)];
    return line.headingLevel > 0 && line.imagesBefore == found->imagesBefore;
}

QString ExtractedText::headingText(int line) const
{
    if (line < 0 || line >= int(lines.size()) || lines[std::size_t(line)].heading == 0)
        return {};
    const int heading = lines[std::size_t(line)].heading;
    QStringList parts;
    for (std::size_t i = std::size_t(line); i < lines.size() && lines[i].heading == heading; ++i) {
        if (!lines[i].caption && !lines[i].pictureOnly)
            parts.append(lines[i].text);
    }
    return parts.join(u' ');
}

QString ExtractedText::headingPicture(int line) const
{
    if (line < 0 || line >= int(lines.size()) || lines[std::size_t(line)].heading == 0)
        return {};
    const int heading = lines[std::size_t(line)].heading;
    for (std::size_t i = std::size_t(line); i < lines.size() && lines[i].heading == heading; ++i) {
        if (lines[i].pictureOnly)
            return lines[i].text;
    }
    return {};
}

int ExtractedText::firstHeading(int from, int to) const
{
    const int end = to < 0 ? int(lines.size()) : qMin(to, int(lines.size()));
    for (int i = qMax(0, from); i < end; ++i) {
        if (lines[std::size_t(i)].headingLevel > 0)
            return i;
    }
    return -1;
}

QString ExtractedText::join(int from, int to, bool captions) const
{
    QStringList parts;
    for (int i = qMax(0, from); i < qMin(to, int(lines.size())); ++i) {
        const TextLine& line = lines[std::size_t(i)];
        if (!line.text.isEmpty() && (captions || !line.caption))
            parts.append(line.text);
    }
    return parts.join(u'\n');
}

ExtractedText ExtractedText::slice(int from, int to) const
{
    ExtractedText part;
    part.title = title;
    part.metaTitle = metaTitle;
    part.metaCreators = metaCreators;
    part.metaAuthors = metaAuthors;
    part.links = links;
    part.bodyTypes = bodyTypes;
    from = qBound(0, from, int(lines.size()));
    to = qBound(from, to, int(lines.size()));
    part.lines.assign(lines.begin() + from, lines.begin() + to);
    for (auto it = anchors.constBegin(); it != anchors.constEnd(); ++it) {
        if (it->line >= from && it->line < to)
            part.anchors.insert(it.key(), TextAnchor {it->line - from, it->imagesBefore});
    }
    return part;
}
