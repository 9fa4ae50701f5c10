/*
 * Reads an OpenDocument text archive into a BookPage. read refuses password-protected documents
 * and parses content.xml. It then walks the office text element recursively: text:h and text:p
 * become headings and paragraphs of escaped HTML, while lists, tables and sections are descended
 * into. Notes inside a paragraph become a note reference at that point, plus a note body added to
 * the page. meta.xml supplies the title, author and language. The reader object holds the page and
 * a counter for notes without ids, and nesting beyond 200 levels is dropped.
 */
#include "bookimport/OdtReader.h"

#include "bookimport/BookPage.h"
#include "bookimport/XmlDocument.h"
#include "bookimport/ZipArchive.h"

#include <QSet>

#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxDepth = 200; // deeper nesting is not a real document

// A missing or unreadable meta.xml leaves the page fields unchanged, and its read error is
// ignored.
void readMeta(ZipArchive& archive, BookPage& page)
{
    QString error;
    const std::optional<QByteArray> bytes = archive.read(u"meta.xml"_s, error);
    if (!bytes)
        return;
    const XmlDocument document = XmlDocument::parseXml(*bytes);
    xmlNodePtr meta = XmlDocument::find(document.root(), "meta");
    if (!meta)
        return;
    if (xmlNodePtr title = XmlDocument::find(meta, "title"))
        page.title = XmlDocument::text(title);
    // initial-creator, the person who created the document, is preferred; creator is used only
    // when it is absent.
    xmlNodePtr creator = XmlDocument::find(meta, "initial-creator");
    if (!creator)
        creator = XmlDocument::find(meta, "creator");
    if (creator)
        page.author = XmlDocument::text(creator);
    if (xmlNodePtr language = XmlDocument::find(meta, "language"))
        page.language = XmlDocument::text(language);
}

// A document saved with a password: its parts are encrypted.
bool isEncrypted(ZipArchive& archive)
{
    QString error;
    // Any encryption-data element in the manifest counts as protection, and a missing manifest
    // counts as none.
    const std::optional<QByteArray> manifest = archive.read(u"META-INF/manifest.xml"_s, error);
    return manifest && XmlDocument::find(XmlDocument::parseXml(*manifest).root(), "encryption-data") != nullptr;
}

// Parts of the body that are not the document's text.
bool isLeftOut(const QString& name)
{
    // Skipping "frame" leaves out its whole content, such as text boxes and images. Skipping
    // "ruby-text" keeps the base text of a ruby annotation but drops the annotation.
    static const QSet<QString> names {u"tracked-changes"_s, u"annotation"_s, u"annotation-end"_s, u"table-of-content"_s,
        u"illustration-index"_s, u"table-index"_s, u"object-index"_s, u"user-index"_s, u"alphabetical-index"_s,
        u"bibliography"_s, u"sequence-decls"_s, u"variable-decls"_s, u"user-field-decls"_s, u"change"_s,
        u"change-start"_s, u"change-end"_s, u"frame"_s, u"bookmark"_s, u"bookmark-start"_s, u"bookmark-end"_s,
        u"soft-page-break"_s, u"ruby-text"_s};
    return names.contains(name);
}

} // namespace

BookImportResult OdtReader::read(ZipArchive& archive, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    // The check comes before content.xml is read, because an encrypted content.xml would only be
    // reported as damaged.
    if (isEncrypted(archive)) {
        result.error = tr("The document is protected with a password; save it without one and import it again.");
        return result;
    }
    // archive.read fills result.error on failure, and that message is returned as it is.
    const std::optional<QByteArray> bytes = archive.read(u"content.xml"_s, result.error);
    if (!bytes)
        return result;
    const XmlDocument document = XmlDocument::parseXml(*bytes);
    // Without an office body holding a text element, the document is reported as damaged.
    xmlNodePtr body = document.isNull() ? nullptr : XmlDocument::find(document.root(), "body");
    xmlNodePtr text = body ? XmlDocument::find(body, "text") : nullptr;
    if (!text) {
        result.error = tr("The OpenDocument text is damaged: its text cannot be read.");
        return result;
    }
    BookPage page;
    readMeta(archive, page);
    OdtReader reader(page);
    for (xmlNodePtr node : XmlDocument::children(text))
        reader.block(node, 0);
    // Emptiness is judged only after the whole text has been walked, so a document holding only
    // left-out parts is refused.
    if (page.isEmpty()) {
        result.error = tr("The document holds no text to read aloud.");
        return result;
    }
    return page.read(u"ODT"_s, fallbackTitle, options);
}

void OdtReader::block(xmlNodePtr node, int depth)
{
    // Subtrees deeper than kMaxDepth are dropped silently.
    if (depth > kMaxDepth)
        return;
    const QString name = XmlDocument::name(node);
    if (isLeftOut(name))
        return;
    if (name == u"h"_s || name == u"p"_s) {
        // A heading or paragraph that is only whitespace is dropped.
        const QString html = inlineText(node, depth).trimmed();
        if (html.isEmpty())
            return;
        if (name == u"h"_s) {
            bool ok = false;
            // The level comes from text:outline-level, and a missing, non-numeric or non-positive
            // value gives level 1. For example, "3" gives 3 and "0" gives 1.
            const int level = XmlDocument::attribute(node, "outline-level", "text").toInt(&ok);
            m_page.heading(ok && level > 0 ? level : 1, html);
        } else {
            m_page.paragraph(html);
        }
        return;
    }
    // Lists, tables, sections and the like hold paragraphs.
    for (xmlNodePtr each : XmlDocument::children(node))
        block(each, depth + 1);
}

QString OdtReader::inlineText(xmlNodePtr node, int depth)
{
    QString html;
    // The loop walks the raw children, so text nodes are seen alongside elements.
    for (xmlNodePtr each = node->children; each; each = each->next) {
        if (each->type == XML_TEXT_NODE || each->type == XML_CDATA_SECTION_NODE) {
            // Only the document's text is escaped; markup added here, such as line breaks and note
            // references, is not.
            html += BookPage::escaped(QString::fromUtf8(reinterpret_cast<const char*>(each->content)));
            continue;
        }
        // Comments, processing instructions and elements past the depth limit contribute nothing.
        if (!XmlDocument::isElement(each) || depth > kMaxDepth)
            continue;
        const QString name = XmlDocument::name(each);
        if (isLeftOut(name))
            continue;
        // text:s adds a single space whatever number of spaces it stands for, and a tab also
        // becomes one space.
        if (name == u"s"_s)
            html += u' ';
        else if (name == u"tab"_s)
            html += u' ';
        else if (name == u"line-break"_s)
            html += u"<br/>"_s;
        else if (name == u"note"_s)
            note(each, html, depth);
        else
            html += inlineText(each, depth + 1); // spans, links, fields: their text
    }
    return html;
}

void OdtReader::note(xmlNodePtr node, QString& html, int depth)
{
    // Notes without a text:id get "note1", "note2" and so on from a counter shared across the
    // document.
    QString id = XmlDocument::attribute(node, "id", "text");
    if (id.isEmpty())
        id = u"note"_s + QString::number(++m_notes);
    QString marker;
    if (xmlNodePtr citation = XmlDocument::find(node, "note-citation"))
        marker = XmlDocument::text(citation);
    // The reference is always inserted, even when the note body turns out empty.
    html += BookPage::noteReference(id, marker);
    QString body;
    if (xmlNodePtr noteBody = XmlDocument::find(node, "note-body")) {
        // Each child of the note body becomes one paragraph, and empty ones are skipped. A note
        // nested inside goes through note again.
        for (xmlNodePtr paragraph : XmlDocument::children(noteBody)) {
            const QString text = inlineText(paragraph, depth + 1).trimmed();
            if (!text.isEmpty())
                body += u"<p>"_s + text + u"</p>"_s;
        }
    }
    if (!body.isEmpty())
        m_page.note(id, body);
}
