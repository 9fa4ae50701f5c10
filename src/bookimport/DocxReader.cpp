/*
 * Turns a Word package into a BookPage. read() finds the main document part through the package
 * relationships and reads the core properties. It then reads paragraph-style heading levels and
 * the footnote and endnote parts, and walks the body's blocks in order. block() descends through
 * tables and wrappers to paragraphs; paragraph() skips table-of-contents lines and gives each
 * non-empty paragraph to the page as a heading or as body text, by its outline level. runs()
 * builds each paragraph's escaped XHTML with note references, and readStyles() must fill
 * m_styleLevels before the body is walked, because outlineLevel() falls back on it.
 */
#include "bookimport/DocxReader.h"

#include "bookimport/BookPage.h"
#include "bookimport/XmlDocument.h"
#include "bookimport/ZipArchive.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace {

// Level 0 stands for body text everywhere below; heading levels run from 1 to 9, and -1 marks a
// level not stated yet.
constexpr int kBodyLevel = 0;
constexpr int kMaxBasedOn = 16; // style chains longer than this are broken files

// Every Word attribute below is asked for under the "w" prefix through this helper.
QString wordAttribute(xmlNodePtr node, const char* name)
{
    return XmlDocument::attribute(node, name, "w");
}

// Returns the first child element of that name, or nullptr when there is none; any later ones are
// ignored.
xmlNodePtr child(xmlNodePtr node, const char* name)
{
    const std::vector<xmlNodePtr> found = XmlDocument::children(node, name);
    return found.empty() ? nullptr : found.front();
}

// The main document's part, as the package's relationships name it.
QString mainPart(ZipArchive& archive)
{
    QString error;
    // When the .rels part is missing, or no relationship ending in "/officeDocument" has a usable
    // target, the usual word/document.xml is returned below.
    if (const std::optional<QByteArray> rels = archive.read(u"_rels/.rels"_s, error)) {
        const XmlDocument document = XmlDocument::parseXml(*rels);
        for (xmlNodePtr relation : XmlDocument::children(document.root(), "relationship")) {
            if (XmlDocument::attribute(relation, "type").endsWith(u"/officeDocument"_s)) {
                QString target = XmlDocument::attribute(relation, "target");
                // A target such as "/word/document.xml" is absolute within the package, so its
                // slash is dropped to match the archive's entry names; a target that
                // isSafeEntryName rejects is passed over.
                if (target.startsWith(u'/'))
                    target.remove(0, 1);
                if (ZipArchive::isSafeEntryName(target))
                    return target;
            }
        }
    }
    return u"word/document.xml"_s;
}

// Dublin Core title and creator of docProps/core.xml.
void readProperties(ZipArchive& archive, BookPage& page)
{
    QString error;
    // A missing core.xml leaves the page's title, author and language unset.
    const std::optional<QByteArray> core = archive.read(u"docProps/core.xml"_s, error);
    if (!core)
        return;
    const XmlDocument document = XmlDocument::parseXml(*core);
    if (xmlNodePtr title = XmlDocument::find(document.root(), "title"))
        page.title = XmlDocument::text(title);
    if (xmlNodePtr creator = XmlDocument::find(document.root(), "creator"))
        page.author = XmlDocument::text(creator);
    // The language is taken as well when present.
    if (xmlNodePtr language = XmlDocument::find(document.root(), "language"))
        page.language = XmlDocument::text(language);
}

// A run's text as written: the blanks at its ends part it from the next run.
// Only text nodes: entity references are never expanded (see XmlDocument::text).
QString rawText(xmlNodePtr node)
{
    QString value;
    for (xmlNodePtr each = node->children; each; each = each->next) {
        // CDATA sections count as text too; element children and any other nodes add nothing.
        if (each->type == XML_TEXT_NODE || each->type == XML_CDATA_SECTION_NODE)
            value += QString::fromUtf8(reinterpret_cast<const char*>(each->content));
    }
    return value;
}

// "heading 1" … "heading 9" by name, in any case.
int levelOfStyleName(const QString& name)
{
    // The \s* lets "heading 2", "Heading2" and "HEADING 2" all give 2; "heading 10" or "Title" do
    // not match and give body level 0.
    static const QRegularExpression heading(u"^heading\\s*([1-9])$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = heading.match(name.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : kBodyLevel;
}

// w:outlineLvl counts from 0; 9 is body text.
int levelOfOutline(xmlNodePtr properties)
{
    xmlNodePtr outline = properties ? child(properties, "outlinelvl") : nullptr;
    if (!outline)
        return -1;
    bool ok = false;
    const int value = wordAttribute(outline, "val").toInt(&ok);
    // Example: val "0" gives level 1 and "8" gives 9; "9", a negative or an unparsable value gives
    // body level 0, which counts as stated; only a missing element gives -1.
    return ok && value >= 0 && value < 9 ? value + 1 : kBodyLevel;
}

// Run properties that hide the run: hidden text, or a deleted paragraph mark.
bool isHiddenRun(xmlNodePtr run)
{
    xmlNodePtr properties = child(run, "rpr");
    if (!properties)
        return false;
    xmlNodePtr vanish = child(properties, "vanish");
    if (!vanish)
        return false;
    const QString value = wordAttribute(vanish, "val");
    // A <w:vanish/> with no val hides the run; val "0" or "false" shows it, and any other value
    // hides it.
    return value.isEmpty() || (value != u"0"_s && value != u"false"_s);
}

} // namespace

BookImportResult DocxReader::read(ZipArchive& archive, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    const QString main = mainPart(archive);
    // An unreadable main part returns at once, with the archive's message left in result.error.
    const std::optional<QByteArray> bytes = archive.read(main, result.error);
    if (!bytes)
        return result;
    const XmlDocument document = XmlDocument::parseXml(*bytes);
    // A document that doesn't parse, or has no body element, is reported as damaged.
    xmlNodePtr body = document.isNull() ? nullptr : XmlDocument::find(document.root(), "body");
    if (!body) {
        result.error = tr("The Word document is damaged: its text cannot be read.");
        return result;
    }
    BookPage page;
    readProperties(archive, page);
    DocxReader reader(page);
    // The styles and notes parts are looked up next to the main part: for "word/document.xml" the
    // folder is "word/", giving "word/styles.xml".
    const QString folder = QFileInfo(main).path() + u'/';
    // Must come before the body is walked, since outlineLevel() consults m_styleLevels; without a
    // styles part, only direct outline levels mark headings.
    reader.readStyles(archive, folder + u"styles.xml"_s);
    // Notes are keyed "fn" or "en" plus the note id, the same keys runs() gives to footnote and
    // endnote references, so each reference meets its note.
    reader.readNotes(archive, folder + u"footnotes.xml"_s, "footnote", u"fn"_s);
    reader.readNotes(archive, folder + u"endnotes.xml"_s, "endnote", u"en"_s);
    for (xmlNodePtr node : XmlDocument::children(body))
        reader.block(node);
    // A body with no text at all is reported as an error rather than read as an empty book.
    if (page.isEmpty()) {
        result.error = tr("The Word document holds no text to read aloud.");
        return result;
    }
    return page.read(u"DOCX"_s, fallbackTitle, options);
}

bool DocxReader::readStyles(ZipArchive& archive, const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = archive.read(path, error);
    if (!bytes)
        return false;
    const XmlDocument document = XmlDocument::parseXml(*bytes);
    QHash<QString, QString> basedOn;
    QHash<QString, int> own;
    // Only paragraph styles are looked at; character and table styles never set a paragraph's
    // level.
    for (xmlNodePtr style : XmlDocument::children(document.root(), "style")) {
        if (wordAttribute(style, "type") != u"paragraph"_s)
            continue;
        const QString id = wordAttribute(style, "styleid");
        // An explicit outline level wins; otherwise the display name, then the style id, is tried
        // as "heading N".
        int level = levelOfOutline(child(style, "ppr"));
        if (level < 0) {
            xmlNodePtr name = child(style, "name");
            level = name ? levelOfStyleName(wordAttribute(name, "val")) : kBodyLevel;
            if (level == kBodyLevel)
                level = levelOfStyleName(id); // "Heading1"
            // The level stays -1 so that the second pass can inherit it from the base style; an
            // explicit outline level of body text stays 0 and does not inherit.
            if (level == kBodyLevel)
                level = -1; // may come from the style it is based on
        }
        own.insert(id, level);
        if (xmlNodePtr parent = child(style, "basedon"))
            basedOn.insert(id, wordAttribute(parent, "val"));
    }
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        QString id = it.key();
        int level = it.value();
        // Follows the basedOn links until a stated level turns up. Example: "Chapter" based on
        // "Heading1" (own level 1) resolves to 1. The step limit ends cycles such as A based on B
        // based on A, and a chain left at -1 becomes body level 0 through qMax.
        for (int step = 0; level < 0 && step < kMaxBasedOn && basedOn.contains(id); ++step) {
            id = basedOn.value(id);
            level = own.value(id, -1);
        }
        m_styleLevels.insert(it.key(), qMax(level, kBodyLevel));
    }
    return true;
}

void DocxReader::readNotes(ZipArchive& archive, const QString& path, const char* element, const QString& prefix)
{
    QString error;
    const std::optional<QByteArray> bytes = archive.read(path, error);
    if (!bytes)
        return;
    const XmlDocument document = XmlDocument::parseXml(*bytes);
    for (xmlNodePtr note : XmlDocument::children(document.root(), element)) {
        // A note with no type counts as a normal note.
        const QString type = wordAttribute(note, "type");
        if (!type.isEmpty() && type != u"normal"_s)
            continue; // the separator lines Word keeps among the notes
        QStringList paragraphs;
        for (xmlNodePtr paragraph : XmlDocument::children(note, "p")) {
            // Each non-empty paragraph of a note is wrapped in <p>; a note whose paragraphs are
            // all empty is never given to the page.
            const QString text = runs(paragraph).trimmed();
            if (!text.isEmpty())
                paragraphs.append(u"<p>"_s + text + u"</p>"_s);
        }
        if (!paragraphs.isEmpty())
            m_page.note(prefix + wordAttribute(note, "id"), paragraphs.join(QString()));
    }
}

void DocxReader::block(xmlNodePtr node)
{
    // Recursing through container elements keeps paragraphs nested in tables, content controls or
    // tracked insertions in document order.
    const QString name = XmlDocument::name(node);
    if (name == u"p"_s) {
        paragraph(node);
    } else if (name == u"tbl"_s || name == u"tr"_s || name == u"tc"_s || name == u"sdt"_s || name == u"sdtcontent"_s
        || name == u"customxml"_s || name == u"ins"_s || name == u"moveto"_s) {
        // Tables cell by cell; content controls, custom XML and tracked
        // insertions hold paragraphs of the text.
        for (xmlNodePtr each : XmlDocument::children(node))
            block(each);
    }
    // Deletions and moves away (del, movefrom), section properties and the
    // like are not text.
}

int DocxReader::outlineLevel(xmlNodePtr paragraph) const
{
    // A direct w:outlineLvl on the paragraph overrides its style; a style id absent from
    // m_styleLevels counts as body text.
    xmlNodePtr properties = child(paragraph, "ppr");
    const int direct = levelOfOutline(properties);
    if (direct >= 0)
        return direct;
    xmlNodePtr style = properties ? child(properties, "pstyle") : nullptr;
    return style ? m_styleLevels.value(wordAttribute(style, "val"), kBodyLevel) : kBodyLevel;
}

void DocxReader::paragraph(xmlNodePtr node)
{
    // The lines of a table of contents Word made ("TOC 1", "TOC 2" ...) are not read.
    xmlNodePtr properties = child(node, "ppr");
    xmlNodePtr style = properties ? child(properties, "pstyle") : nullptr;
    // The test is by prefix and ignores case, so "TOC1", "toc 2" and "TOCHeading" are all skipped.
    if (style && wordAttribute(style, "val").startsWith(u"TOC"_s, Qt::CaseInsensitive))
        return;
    const QString text = runs(node).trimmed();
    // A paragraph that trims to nothing is dropped, for example one holding only hidden runs or a
    // page break.
    if (text.isEmpty())
        return;
    const int level = outlineLevel(node);
    // Any level from 1 to 9 starts a heading; level 0 is body text.
    if (level > kBodyLevel)
        m_page.heading(level, text);
    else
        m_page.paragraph(text);
}

// The text of a paragraph's runs, in XHTML, with note references.
QString DocxReader::runs(xmlNodePtr node) const
{
    QString html;
    for (xmlNodePtr each = node->children; each; each = each->next) {
        // Only element children count; bare text lying between them is ignored.
        if (!XmlDocument::isElement(each))
            continue;
        const QString name = XmlDocument::name(each);
        if (name == u"r"_s) {
            // A hidden run is dropped whole, notes references included.
            if (isHiddenRun(each))
                continue;
            for (xmlNodePtr part : XmlDocument::children(each)) {
                const QString partName = XmlDocument::name(part);
                // Text is escaped because the result is XHTML. A tab reads as a space, a page
                // break as a space, and a line or carriage break as <br/>. A non-breaking hyphen
                // becomes "-", and note references carry the "fn"/"en" key that readNotes()
                // registered, plus the bare id.
                if (partName == u"t"_s)
                    html += BookPage::escaped(rawText(part));
                else if (partName == u"tab"_s)
                    html += u' ';
                else if (partName == u"br"_s || partName == u"cr"_s)
                    html += wordAttribute(part, "type") == u"page"_s ? u" "_s : u"<br/>"_s;
                else if (partName == u"nobreakhyphen"_s)
                    html += u'-';
                else if (partName == u"footnotereference"_s)
                    html += BookPage::noteReference(u"fn"_s + wordAttribute(part, "id"), wordAttribute(part, "id"));
                else if (partName == u"endnotereference"_s)
                    html += BookPage::noteReference(u"en"_s + wordAttribute(part, "id"), wordAttribute(part, "id"));
            }
        } else if (name == u"hyperlink"_s || name == u"ins"_s || name == u"moveto"_s || name == u"smarttag"_s
            || name == u"customxml"_s || name == u"sdt"_s || name == u"sdtcontent"_s || name == u"fldsimple"_s) {
            // Links, tracked insertions and wrappers: their runs are text.
            html += runs(each);
        }
        // Tracked deletions (del, movefrom), comments' marks and bookmarks are not.
    }
    return html;
}
