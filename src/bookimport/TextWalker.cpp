#include "bookimport/TextWalker.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace {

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

// Classes that make a box of a picture with its caption ("figcenter", "illustration" ...).
bool isPictureBoxClass(const QString& token)
{
    return token.startsWith(u"fig"_s) || token.startsWith(u"illus"_s);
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
        pictureBox = pictureBox || isPictureBoxClass(token);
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

} // namespace

TextWalker::TextWalker(ExtractedText& out)
    : m_out(out)
{
}

void TextWalker::walk(xmlNodePtr node, int depth)
{
    for (xmlNodePtr each = node->children; each; each = each->next)
        child(each, depth);
}

void TextWalker::child(xmlNodePtr node, int depth)
{
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
        addText(QString::fromUtf8(reinterpret_cast<const char*>(node->content)));
    else if (XmlDocument::isElement(node) && depth < kMaxDepth)
        element(node, depth + 1);
}

void TextWalker::finish()
{
    flush();
}

bool TextWalker::canEnterEarly(xmlNodePtr node)
{
    const QString name = XmlDocument::name(node);
    if (name == u"a"_s || name == u"sup"_s || name == u"title"_s || name == u"head"_s)
        return false;
    const QStringList classes = classesOf(node);
    return std::none_of(classes.begin(), classes.end(), isPictureBoxClass);
}

void TextWalker::element(xmlNodePtr node, int depth)
{
    if (const std::optional<Entered> entered = enter(node)) {
        walk(node, depth);
        leave(*entered);
    }
}

std::optional<TextWalker::Entered> TextWalker::enter(xmlNodePtr node)
{
    const QString name = XmlDocument::name(node);
    const QStringList classes = classesOf(node);
    if (skippedElements().contains(name) || isHidden(node) || hasPageNumberClass(classes)
        || isLeftOutByType(XmlDocument::semanticTypes(node)))
        return std::nullopt;
    if (isNoteReference(node, name)) {
        // Not spoken, but a contents list of bare numerals still names its targets.
        if (name == u"a"_s)
            m_out.links.push_back(TextLink {XmlDocument::attribute(node, "href"), XmlDocument::text(node)});
        return std::nullopt;
    }
    recordAnchor(node, name);
    if (name == u"br"_s) {
        flush();
        return std::nullopt;
    }
    if (name == u"img"_s || name == u"image"_s) {
        picture(node);
        return std::nullopt;
    }
    if (name == u"td"_s || name == u"th"_s)
        addText(u" "_s);

    Entered entered;
    entered.node = node;
    const std::optional<LibraryPart> part = libraryPartOf(node, classes, m_bodyTextSeen);
    entered.caption = m_captionDepth == 0 && isCaption(node, name, classes);
    entered.heading = m_headingLevel == 0 && name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
    entered.block = entered.heading || entered.caption || part || blockElements().contains(name);
    if (entered.block)
        flush();
    entered.outerPart = m_part;
    if (part)
        m_part = *part;
    if (entered.caption)
        ++m_captionDepth;
    entered.linesBefore = m_out.lines.size();
    if (entered.heading) {
        m_headingLevel = name[1].digitValue();
        ++m_headingCount;
        m_headingImages = m_images;
        m_headingAlt.clear();
    }
    if (name == u"pre"_s) {
        entered.pre = true;
        flush();
        ++m_preDepth;
    } else if (name == u"a"_s && m_linkDepth == 0) {
        entered.link = true;
        entered.linkStart = m_line.size();
        ++m_linkDepth;
    }
    return entered;
}

void TextWalker::leave(const Entered& entered)
{
    if (entered.pre) {
        --m_preDepth;
        flush();
    } else if (entered.link) {
        --m_linkDepth;
        const QString href = XmlDocument::attribute(entered.node, "href");
        if (!href.isEmpty()) {
            const QString text = m_out.lines.size() == entered.linesBefore ? m_line.mid(entered.linkStart)
                                                                           : XmlDocument::text(entered.node);
            m_out.links.push_back(TextLink {href, text.simplified()});
        }
    }
    if (entered.block)
        flush();
    if (entered.heading) {
        if (m_out.lines.size() == entered.linesBefore && m_images > m_headingImages)
            addPictureHeading();
        m_headingLevel = 0;
    }
    if (entered.caption)
        --m_captionDepth;
    m_part = entered.outerPart;
}

void TextWalker::picture(xmlNodePtr node)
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
void TextWalker::addPictureHeading()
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

void TextWalker::recordAnchor(xmlNodePtr node, const QString& name)
{
    QString id = XmlDocument::attribute(node, "id");
    if (id.isEmpty() && name == u"a"_s)
        id = XmlDocument::attribute(node, "name");
    if (!id.isEmpty() && !m_out.anchors.contains(id))
        m_out.anchors.insert(id, TextAnchor {int(m_out.lines.size()), m_images});
}

void TextWalker::addText(QString text)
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

void TextWalker::append(const QString& text)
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
void TextWalker::startWord(bool dropCapAlone)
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

void TextWalker::flush()
{
    m_pendingBlank = false;
    if (m_line.isEmpty())
        return;
    TextLine line;
    // A copy of its own size: the line being built has room to grow.
    line.text = QString(m_line.constData(), m_line.size());
    line.headingLevel = m_headingLevel;
    line.heading = m_headingLevel > 0 ? m_headingCount : 0;
    line.imagesBefore = m_lineImages;
    line.caption = m_captionDepth > 0;
    line.libraryPart = m_part;
    m_bodyTextSeen = m_bodyTextSeen || m_part == LibraryPart::None;
    m_out.lines.push_back(std::move(line));
    m_line.resize(0); // keeps its room for the next line
}
