/*
 * Reads a FictionBook XML document into a BookPage. read parses the bytes and checks the root,
 * then feeds the description, every notes body, and then the other bodies to an Fb2Reader bound to
 * that page; BookPage::read makes the result. Notes bodies come first so that m_noteIds is
 * complete before inlineText meets links in the main text and turns them into note references.
 * section walks titles and nested sections, one heading level deeper per nesting, and passes
 * everything else to content, which writes a paragraph for each line-like element.
 */
#include "bookimport/Fb2Reader.h"

#include "bookimport/BookPage.h"
#include "bookimport/XmlDocument.h"

#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace {

// section, content and inlineText stop descending past this depth, which bounds recursion on
// deeply nested input.
constexpr int kMaxDepth = 200; // deeper nesting is not a real book

// A link's target, whatever prefix its XLink namespace has ("l:href", "xlink:href").
QString hrefOf(xmlNodePtr node)
{
    // Only the attribute's local name is compared, so any namespace prefix passes; the first href
    // found wins, and only the first text node of its value is read.
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        if (xmlStrcmp(attribute->name, reinterpret_cast<const xmlChar*>("href")) == 0 && attribute->children
            && attribute->children->content)
            return QString::fromUtf8(reinterpret_cast<const char*>(attribute->children->content));
    }
    return {};
}

// First, middle and last names in that order, with empty ones dropped; the nickname is used only
// when none of them gives any text.
QString personName(xmlNodePtr author)
{
    QStringList parts;
    for (const char* part : {"first-name", "middle-name", "last-name"}) {
        for (xmlNodePtr each : XmlDocument::children(author, part))
            parts.append(XmlDocument::text(each));
    }
    parts.removeAll(QString());
    if (parts.isEmpty()) {
        for (xmlNodePtr each : XmlDocument::children(author, "nickname"))
            parts.append(XmlDocument::text(each));
    }
    return parts.join(u' ');
}

bool isNotesBody(xmlNodePtr body)
{
    // Compared case-insensitively against the three names a notes body may carry.
    const QString name = XmlDocument::attribute(body, "name").toLower();
    return name == u"notes"_s || name == u"comments"_s || name == u"footnotes"_s;
}

} // namespace

bool Fb2Reader::looksLikeFb2(const QByteArray& start)
{
    // A plain byte search anywhere in the given start, not only at its beginning.
    return start.contains("<FictionBook");
}

BookImportResult Fb2Reader::read(
    const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    const XmlDocument document = XmlDocument::parseXml(bytes);
    // A parse failure and a root with another name both give the same damaged-file error.
    if (document.isNull() || XmlDocument::name(document.root()) != u"fictionbook"_s) {
        result.error = tr("The FictionBook (FB2) file is damaged or incomplete: it is not well-formed XML.");
        return result;
    }
    BookPage page;
    Fb2Reader reader(page);
    const std::vector<xmlNodePtr> bodies = XmlDocument::children(document.root(), "body");
    if (xmlNodePtr description = XmlDocument::find(document.root(), "description"))
        reader.description(description);
    // Notes bodies are read before the main bodies so their ids are known when links to them are
    // met.
    for (xmlNodePtr body : bodies) {
        if (isNotesBody(body))
            reader.notesBody(body);
    }
    for (xmlNodePtr body : bodies) {
        if (!isNotesBody(body))
            reader.section(body, 0);
    }
    // A book whose bodies gave no line is an error, not an empty book.
    if (page.isEmpty()) {
        result.error = tr("The book holds no text to read aloud.");
        return result;
    }
    return page.read(u"FB2"_s, fallbackTitle, options);
}

void Fb2Reader::description(xmlNodePtr node)
{
    xmlNodePtr info = XmlDocument::find(node, "title-info");
    // Without title-info nothing is taken from the description.
    if (!info)
        return;
    if (xmlNodePtr title = XmlDocument::find(info, "book-title"))
        m_page.title = XmlDocument::text(title);
    QStringList authors;
    for (xmlNodePtr author : XmlDocument::children(info, "author"))
        authors.append(personName(author));
    // Nameless authors are dropped; several authors are joined with a comma.
    authors.removeAll(QString());
    m_page.author = authors.join(u", "_s);
    if (xmlNodePtr language = XmlDocument::find(info, "lang"))
        m_page.language = XmlDocument::text(language);
}

// A body (depth 0) or section: its title as a heading one level below its
// parent's, then its content.
void Fb2Reader::section(xmlNodePtr node, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (xmlNodePtr each : XmlDocument::children(node)) {
        const QString name = XmlDocument::name(each);
        // A title's lines are joined with spaces; a title with no text is skipped. A section at
        // depth 1 gives a level 1 heading.
        if (name == u"title"_s) {
            QStringList lines;
            for (xmlNodePtr line : XmlDocument::children(each, "p"))
                lines.append(inlineText(line, depth));
            lines.removeAll(QString());
            if (lines.isEmpty())
                continue;
            // The main body's title names the book: a line of the front matter.
            if (depth == 0)
                m_page.paragraph(lines.join(u' '));
            else
                m_page.heading(depth, lines.join(u' '));
        } else if (name == u"section"_s) {
            section(each, depth + 1);
        } else {
            // Everything else, including epigraphs and poems at this level, goes to content at the
            // same depth.
            content(each, depth);
        }
    }
}

// Paragraphs, poems, citations, epigraphs, tables: a line each.
void Fb2Reader::content(xmlNodePtr node, int depth)
{
    if (depth > kMaxDepth)
        return;
    const QString name = XmlDocument::name(node);
    // These elements become one paragraph each; a table cell is a line of its own.
    if (name == u"p"_s || name == u"v"_s || name == u"subtitle"_s || name == u"text-author"_s || name == u"td"_s
        || name == u"th"_s) {
        const QString html = inlineText(node, depth).trimmed();
        if (!html.isEmpty())
            m_page.paragraph(html);
    } else if (name == u"poem"_s || name == u"stanza"_s || name == u"cite"_s || name == u"epigraph"_s
        || name == u"annotation"_s || name == u"table"_s || name == u"tr"_s || name == u"title"_s) {
        // Containers add nothing themselves; their children are read one level deeper, and unknown
        // elements are dropped.
        for (xmlNodePtr each : XmlDocument::children(node))
            content(each, depth + 1);
    }
    // Pictures (image), empty lines and binary data are not text.
}

void Fb2Reader::notesBody(xmlNodePtr body)
{
    // Only sections with an id become notes; the id is what a link names after "#".
    for (xmlNodePtr note : XmlDocument::children(body, "section")) {
        const QString id = XmlDocument::attribute(note, "id");
        if (id.isEmpty())
            continue;
        QString html;
        for (xmlNodePtr each : XmlDocument::children(note)) {
            const QString name = XmlDocument::name(each);
            if (name == u"title"_s)
                continue; // the note's number
            // Paragraphs keep their inline markup; any other child becomes its escaped plain text.
            // Each is wrapped in its own <p>.
            const QString text
                = name == u"p"_s ? inlineText(each, 1).trimmed() : XmlDocument::text(each).toHtmlEscaped();
            if (!text.isEmpty())
                html += u"<p>"_s + text + u"</p>"_s;
        }
        if (!html.isEmpty()) {
            m_page.note(id, html);
            m_noteIds.insert(id);
        }
    }
}

QString Fb2Reader::inlineText(xmlNodePtr node, int depth) const
{
    QString html;
    for (xmlNodePtr each = node->children; each; each = each->next) {
        // Text and CDATA are escaped before joining the HTML.
        if (each->type == XML_TEXT_NODE || each->type == XML_CDATA_SECTION_NODE) {
            html += BookPage::escaped(QString::fromUtf8(reinterpret_cast<const char*>(each->content)));
            continue;
        }
        // Elements past the depth limit are dropped along with their text.
        if (!XmlDocument::isElement(each) || depth > kMaxDepth)
            continue;
        const QString name = XmlDocument::name(each);
        if (name == u"image"_s)
            continue;
        const QString href = name == u"a"_s ? hrefOf(each) : QString();
        // A local link becomes a note reference when it is typed as a note or names a known note
        // id; any other link keeps only its text.
        if (href.startsWith(u'#')
            && (XmlDocument::attribute(each, "type") == u"note"_s || m_noteIds.contains(href.mid(1)))) {
            html += BookPage::noteReference(href.mid(1), XmlDocument::text(each));
            continue;
        }
        html += inlineText(each, depth + 1); // emphasis, strong, other links: their text
    }
    return html;
}
