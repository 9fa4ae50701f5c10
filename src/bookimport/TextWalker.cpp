#include "bookimport/TextWalker.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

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

bool hasAny(const QStringList& values, const QSet<QString>& names)
{
    return std::any_of(values.begin(), values.end(), [&names](const QString& value) { return names.contains(value); });
}

// The printed edition's page numbers and links back from a note: never spoken.
bool isLeftOutByType(const QStringList& types)
{
    static const QSet<QString> names {
        u"pagebreak"_s, u"doc-pagebreak"_s, u"biblioref"_s, u"backlink"_s, u"doc-backlink"_s};
    return hasAny(types, names);
}

bool isNoteReferenceByType(const QStringList& types)
{
    static const QSet<QString> names {u"noteref"_s, u"doc-noteref"_s};
    return hasAny(types, names);
}

// A note's body or a section of notes, as the book marks it (epub:type, role,
// or the class names that converters and e-text libraries give them).
bool isNoteBody(const QStringList& types, const QStringList& classes)
{
    static const QSet<QString> typeNames {u"footnote"_s, u"endnote"_s, u"rearnote"_s, u"note"_s, u"footnotes"_s,
        u"endnotes"_s, u"rearnotes"_s, u"doc-footnote"_s, u"doc-endnote"_s, u"doc-endnotes"_s, u"doc-footnotes"_s};
    static const QSet<QString> classNames {u"footnote"_s, u"footnotes"_s, u"endnote"_s, u"endnotes"_s};
    return hasAny(types, typeNames) || hasAny(classes, classNames);
}

// The arrow of a link from a note back to its reference ("↩", "↑").
bool isBackLinkText(const QString& text)
{
    static const QRegularExpression arrows(u"^[\\x{21A9}\\x{2191}\\x{2934}^\\x{FE0E}\\x{FE0F}\\s]+$"_s);
    return !text.isEmpty() && arrows.match(text).hasMatch();
}

// The elements that may hold a note when a note reference leads to them.
bool mayHoldNote(xmlNodePtr node, const QString& name)
{
    static const QSet<QString> names {
        u"p"_s, u"li"_s, u"dd"_s, u"aside"_s, u"div"_s, u"blockquote"_s, u"ol"_s, u"ul"_s, u"dl"_s};
    if (!names.contains(name))
        return false;
    for (const char* heading : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
        if (XmlDocument::find(node, heading))
            return false;
    }
    return true;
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
    const QStringList types = XmlDocument::semanticTypes(node);
    if (skippedElements().contains(name) || isHidden(node) || hasPageNumberClass(classes) || isLeftOutByType(types))
        return std::nullopt;
    if (isNoteReferenceByType(types) || isNoteReference(node, name)) {
        noteReference(node, name);
        return std::nullopt;
    }
    if (name == u"a"_s && m_note >= 0 && isBackLinkText(XmlDocument::text(node)))
        return std::nullopt;
    Entered entered;
    entered.outerNote = m_note;
    entered.note = isNoteBody(types, classes) || (isBlockName(name) && isNoteTarget(node, name));
    if (entered.note)
        startNote();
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

    entered.node = node;
    const std::optional<LibraryPart> part = libraryPartOf(node, classes, m_bodyTextSeen);
    entered.caption = m_captionDepth == 0 && isCaption(node, name, classes);
    entered.heading = m_headingLevel == 0 && name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
    entered.block = entered.note || entered.heading || entered.caption || part || blockElements().contains(name);
    if (entered.block) {
        flush();
        m_blocks.push_back(node);
    }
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
    if (entered.block) {
        flush();
        m_blocks.pop_back();
        // A note that began at an anchor inside this element ends with it.
        if (m_noteEndsWith == entered.node) {
            m_note = m_noteBefore;
            m_noteEndsWith = nullptr;
        }
    }
    if (entered.note)
        m_note = entered.outerNote;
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
    const QString id = idOf(node, name);
    if (id.isEmpty())
        return;
    if (m_note >= 0) {
        m_out.noteIds.insert(id, m_note);
        return;
    }
    if (!m_out.anchors.contains(id))
        m_out.anchors.insert(id, TextAnchor {int(m_out.lines.size()), m_images});
    // An anchor a note reference leads to, at the start of a paragraph or
    // list: that element is the note ("<p><a id="note1"></a>1. The ...").
    if (name == u"a"_s && m_noteTargets.contains(id) && m_line.isEmpty() && m_headingLevel == 0 && !m_blocks.empty()
        && mayHoldNote(m_blocks.back(), XmlDocument::name(m_blocks.back()))) {
        m_noteBefore = m_note;
        m_noteEndsWith = m_blocks.back();
        startNote();
        m_out.noteIds.insert(id, m_note);
    }
}

QString TextWalker::idOf(xmlNodePtr node, const QString& name)
{
    QString id = XmlDocument::attribute(node, "id");
    if (id.isEmpty() && name == u"a"_s)
        id = XmlDocument::attribute(node, "name");
    return id;
}

bool TextWalker::isBlockName(const QString& name)
{
    return blockElements().contains(name);
}

bool TextWalker::isNoteTarget(xmlNodePtr node, const QString& name) const
{
    const QString id = idOf(node, name);
    return !id.isEmpty() && m_noteTargets.contains(id) && m_note < 0 && mayHoldNote(node, name);
}

void TextWalker::noteReference(xmlNodePtr node, const QString& name)
{
    QString href = XmlDocument::attribute(node, "href");
    // A superscript's link may follow an anchor of its own ("<sup><a id=…></a><a href=…>1</a></sup>").
    for (xmlNodePtr each = node->children; each && href.isEmpty(); each = each->next) {
        if (XmlDocument::isElement(each)) {
            xmlNodePtr link = XmlDocument::name(each) == u"a"_s ? each : XmlDocument::find(each, "a");
            href = link ? XmlDocument::attribute(link, "href") : QString();
        }
    }
    // Not spoken, but a contents list of bare numerals still names its targets.
    if (name == u"a"_s)
        m_out.links.push_back(TextLink {href, XmlDocument::text(node)});
    if (m_note >= 0 || href.isEmpty())
        return; // a note's link back to its reference
    m_out.noteRefs.push_back(NoteReference {int(m_out.lines.size()), href});
    const qsizetype hash = href.indexOf(u'#');
    if (hash >= 0)
        m_noteTargets.insert(QUrl::fromPercentEncoding(href.mid(hash + 1).toUtf8()));
}

void TextWalker::startNote()
{
    flush();
    m_out.notes.push_back(TextNote {QString(), int(m_out.lines.size())});
    m_note = int(m_out.notes.size()) - 1;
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
    if (m_note >= 0) {
        // A note's own heading ("Notes") is not part of any note.
        if (m_headingLevel == 0) {
            QString& text = m_out.notes[std::size_t(m_note)].text;
            text += (text.isEmpty() ? QString() : u"\n"_s) + m_line;
        }
        m_line.resize(0);
        return;
    }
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
