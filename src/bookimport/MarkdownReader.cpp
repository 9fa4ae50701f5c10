/*
 * Converts a Markdown text into one HTML page and hands that page to the HTML book reader. toHtml
 * first splits the bytes into lines and drops each trailing CR. It then takes off a front matter
 * block for the title and author, and pulls out the footnote definitions while dropping fenced-div
 * and attribute marks. The remaining lines are rendered with md4c's GitHub dialect. Each footnote
 * is rendered on its own into an aside whose id "fn-label" matches the href that its references
 * were rewritten to. read checks that the bytes are text before any of this.
 */
#include "bookimport/MarkdownReader.h"

#include "bookimport/BookPage.h"
#include "bookimport/HtmlBookReader.h"

#include <QRegularExpression>
#include <QStringList>

#include <md4c-html.h>

using namespace Qt::StringLiterals;

namespace {

// The closing delimiter must be found at an index below 200. If it is not, the block is left in
// the text.
constexpr int kFrontMatterLines = 200; // a front matter block ends within this many lines

// md_html streams its output in pieces through the callback, and each piece is appended to the
// QByteArray passed as the user data. A leading UTF-8 BOM is skipped.
QByteArray renderHtml(const QString& markdown)
{
    const QByteArray input = markdown.toUtf8();
    QByteArray html;
    md_html(
        input.constData(), MD_SIZE(input.size()),
        [](const MD_CHAR* text, MD_SIZE size, void* out) {
            static_cast<QByteArray*>(out)->append(text, qsizetype(size));
        },
        &html, MD_DIALECT_GITHUB, MD_HTML_FLAG_SKIP_UTF8_BOM);
    return html;
}

// Strips one matching pair of quotes. For example, ` "Emma" ` becomes `Emma`, while `"Emma'` keeps
// its quotes because its ends differ. It trims again so that spaces inside the quotes go too.
QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.trimmed();
}

// The book's title and author from a YAML front matter block, which goes.
void takeFrontMatter(QStringList& lines, QString& title, QString& author)
{
    // Only a first line that is exactly "---" after trimming opens a block; any other document is
    // left untouched.
    if (lines.isEmpty() || lines.front().trimmed() != u"---"_s)
        return;
    for (qsizetype i = 1; i < lines.size() && i < kFrontMatterLines; ++i) {
        const QString line = lines[i].trimmed();
        // Fields are read only once a closing "---" or "..." is found, so an unclosed block yields
        // no title and keeps all its lines.
        if (line == u"---"_s || line == u"..."_s) {
            for (qsizetype j = 1; j < i; ++j) {
                const QString& field = lines[j];
                // Keys match only at the very start of a line and are case-sensitive, and a later
                // key overwrites an earlier one. A list item counts only directly after the
                // "author:" line, so "author:", "- A", "- B" gives A.
                if (field.startsWith(u"title:"_s))
                    title = unquoted(field.mid(6));
                else if (field.startsWith(u"author:"_s))
                    author = unquoted(field.mid(7));
                else if (author.isEmpty() && field.trimmed().startsWith(u"- "_s)
                    && lines[j - 1].startsWith(u"author:"_s))
                    author = unquoted(field.trimmed().mid(2)); // "author:" followed by a list
            }
            // Removes both delimiters and everything between them. For example, a closing line at
            // i = 3 removes four lines.
            lines.remove(0, i + 1);
            return;
        }
    }
}

// label is the text between "[^" and "]". text is the definition with its continuation lines
// joined by newlines.
struct Footnote
{
    QString label;
    QString text;
};

// Takes the footnote definitions out of the lines, turns the references into
// note references and drops pandoc's block and attribute marks, leaving code
// blocks as they are.
std::vector<Footnote> takeFootnotesAndMarks(QStringList& lines)
{
    // A definition allows up to three leading spaces, a label without spaces or "]", and at most
    // one space or tab after the colon.
    static const QRegularExpression definition(u"^ {0,3}\\[\\^([^\\]\\s]+)\\]:[ \\t]?(.*)$"_s);
    static const QRegularExpression reference(u"\\[\\^([^\\]\\s]+)\\]"_s);
    static const QRegularExpression fence(u"^ {0,3}(```|~~~)"_s);
    static const QRegularExpression divFence(u"^ {0,3}:::"_s);
    // "## Intro {#intro .x}" becomes "## Intro". A span "[word]{.smallcaps}" becomes "word", but a
    // link "[a](b)" does not match because the brace must follow directly and start with # or a
    // dot.
    static const QRegularExpression headingAttributes(u"^(#{1,6}\\s.*?)\\s*\\{[#.=\\w\\s\"'-]*\\}\\s*$"_s);
    static const QRegularExpression spanAttributes(u"\\[([^\\]]*)\\]\\{[#.][^}]*\\}"_s);
    std::vector<Footnote> notes;
    QStringList kept;
    // Holds the three-character fence of the open code block, or is empty outside one. Only the
    // same kind of fence closes the block.
    QString inFence;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const QRegularExpressionMatch fenceMatch = fence.match(line);
        // Every line inside a code block is kept verbatim, so footnote-like or attribute-like text
        // there is not touched.
        if (!inFence.isEmpty()) {
            if (fenceMatch.hasMatch() && fenceMatch.captured(1) == inFence)
                inFence.clear();
            kept.append(line);
            continue;
        }
        if (fenceMatch.hasMatch()) {
            inFence = fenceMatch.captured(1);
            kept.append(line);
            continue;
        }
        // Both opening and closing ":::" lines are dropped, while the lines between them stay.
        if (divFence.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch note = definition.match(line);
        if (note.hasMatch()) {
            Footnote footnote {note.captured(1), note.captured(2)};
            // The lines that continue it: indented, or blank before an indented one.
            while (i + 1 < lines.size()) {
                const QString& next = lines[i + 1];
                const bool indented = next.startsWith(u"    "_s) || next.startsWith(u'\t');
                // A blank line continues the note only when the line after it is indented. For
                // example, "[^1]: A", "    B", "", "    C", "D" gives "A\nB\n\nC" and keeps "D".
                // The empty line becomes a paragraph break when the note is rendered.
                const bool blankBeforeIndented = next.trimmed().isEmpty() && i + 2 < lines.size()
                    && (lines[i + 2].startsWith(u"    "_s) || lines[i + 2].startsWith(u'\t'));
                if (!indented && !blankBeforeIndented)
                    break;
                footnote.text += u'\n' + next.trimmed();
                ++i;
            }
            notes.push_back(std::move(footnote));
            continue;
        }
        // Definitions are matched before these rewrites, so a definition line is never turned into
        // a reference.
        line.replace(headingAttributes, u"\\1"_s);
        line.replace(spanAttributes, u"\\1"_s);
        // "[^1]" becomes an inline HTML anchor to "#fn-1", which md4c passes through as raw HTML.
        line.replace(reference, u"<a role=\"doc-noteref\" href=\"#fn-\\1\">\\1</a>"_s);
        kept.append(line);
    }
    lines = kept;
    return notes;
}

} // namespace

bool MarkdownReader::isMarkdownName(const QString& suffix)
{
    return suffix == u"md"_s || suffix == u"markdown"_s || suffix == u"mdown"_s || suffix == u"mkd"_s
        || suffix == u"mkdn"_s;
}

QByteArray MarkdownReader::toHtml(const QByteArray& bytes)
{
    // Splitting on LF and then chopping CR handles both LF and CRLF line ends.
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    QString title;
    QString author;
    takeFrontMatter(lines, title, author);
    const std::vector<Footnote> notes = takeFootnotesAndMarks(lines);

    QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">";
    // The title element is always written, and is empty without a front matter title. The dc.title
    // and dc.creator meta elements appear only when a value was found.
    html += "<title>" + BookPage::escaped(title).toUtf8() + "</title>";
    if (!title.isEmpty())
        html += "<meta name=\"dc.title\" content=\"" + BookPage::escaped(title).toUtf8() + "\">";
    if (!author.isEmpty())
        html += "<meta name=\"dc.creator\" content=\"" + BookPage::escaped(author).toUtf8() + "\">";
    html += "</head><body>\n" + renderHtml(lines.join(u'\n'));
    if (!notes.empty()) {
        html += "<section role=\"doc-endnotes\">\n";
        for (const Footnote& note : notes) {
            // Each note's text is rendered as Markdown of its own, so emphasis and paragraphs work
            // in notes. The escaped label gives the id that the reference anchors point to.
            html += "<aside role=\"doc-footnote\" id=\"fn-" + BookPage::escaped(note.label).toUtf8() + "\">"
                + renderHtml(note.text) + "</aside>\n";
        }
        html += "</section>\n";
    }
    return html + "</body></html>\n";
}

BookImportResult MarkdownReader::read(
    const QByteArray& bytes, const QString& fallbackTitle, const BookImportOptions& options)
{
    BookImportResult result;
    // A text has no NUL characters and is valid UTF-8 (or plain ASCII).
    if (bytes.contains('\0') || !QUtf8StringView(bytes).isValidUtf8()) {
        result.error = tr("The file is not a Markdown text: it holds binary data or is not UTF-8 text.");
        return result;
    }
    result = HtmlBookReader::read(toHtml(bytes), fallbackTitle, options);
    // On failure the HTML reader's message is replaced with one that speaks of Markdown.
    if (result.ok())
        result.book.format = u"Markdown"_s;
    else
        result.error = tr("The Markdown text holds nothing to read aloud.");
    return result;
}
