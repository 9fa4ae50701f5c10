/*
 * Turns the library into one HTML page held as UTF-8 bytes: format walks the books, writes a
 * bordered table per book with title, author and folder rows, and nests a table of its chapters,
 * each row giving the position, voice settings and links. Every user text goes through escape,
 * which flattens line breaks to spaces and HTML-escapes. File links are percent-encoded file URLs,
 * and web links are made only for http or https addresses with a host. An empty library yields
 * empty bytes, not a page.
 */
#include "library/HtmlExport.h"

#include "library/Library.h"

#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A local path as a file URL: every byte other than unreserved characters and
// '/' is percent-encoded, so blanks, quotes and '#' cannot end or change the link.
QString fileUrl(const QString& path)
{
    const QByteArray encoded = QUrl::toPercentEncoding(path, "/");
    return (path.startsWith(u'/') ? u"file://"_s : u"file:///"_s) + QString::fromLatin1(encoded);
}

// The encoded form of an http or https address, or nothing for any other address.
std::optional<QString> webUrl(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Addresses with another scheme, or "http:" with no host, return nothing, so the caller shows
    // them as plain escaped text.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

// href and value are escaped here, but label goes in as given, so it must already be HTML.
QString link(const QString& href, const QString& label, const QString& value)
{
    return u"<a href=\""_s + HtmlExport::escape(href) + u"\">"_s + label + HtmlExport::escape(value) + u"</a>"_s;
}

} // namespace

QString HtmlExport::escape(const QString& text)
{
    // The page is one line.
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line.toHtmlEscaped();
}

void HtmlExport::writeHtmlRow(QByteArray& out, const QString& label, QString& value)
{
    // This changes the caller's string: an empty value becomes a blank and others are trimmed, so
    // the book's fields in the library are altered too.
    if (value.isEmpty())
        value = u" "_s;
    else
        value = value.trimmed();
    out += (u"<tr><td>"_s + escape(label) + u"</td><td>"_s + escape(value) + u"</td></tr>"_s).toUtf8();
}

void HtmlExport::writeHtmlCell(QByteArray& out, QString html)
{
    // html is raw markup and is not escaped here; an empty cell gets a non-breaking space so it is
    // never left empty.
    if (html.isEmpty())
        html = u"&nbsp;"_s;
    else
        html = html.trimmed();
    out += (u"<td nowrap valign=top>"_s + html + u"</td>"_s).toUtf8();
}

QString HtmlExport::linksCell(const Chapter& chapter)
{
    QString web;
    if (!chapter.ch_input_url.isEmpty()) {
        if (const std::optional<QString> url = webUrl(chapter.ch_input_url))
            web = link(*url, u"URL: "_s, chapter.ch_input_url);
        else
            web = u"URL: "_s + escape(chapter.ch_input_url);
    }
    QString text;
    if (!chapter.ch_input_txt.isEmpty())
        text = link(fileUrl(chapter.ch_input_txt), u"Text: "_s, chapter.ch_input_txt);
    QString audio;
    if (!chapter.ch_output_file.isEmpty())
        audio = link(fileUrl(chapter.ch_output_file), u"Audio: "_s, chapter.ch_output_file);
    // The parts are always joined by two <br>, even when some are empty, so each kind stays on its
    // own line.
    return web + u"<br>"_s + text + u"<br>"_s + audio;
}

QByteArray HtmlExport::format(Library& library)
{
    QByteArray out;
    if (library.books.empty())
        return out;

    // The charset is named because the page is written in UTF-8.
    out += "<html><head><meta charset=\"utf-8\"><title>Library of Audio Books</title></head><body>";
    for (Book& book : library.books) {
        out += "<table border=1>";
        writeHtmlRow(out, u"Book Title"_s, book.bk_title);
        writeHtmlRow(out, u"Book Author"_s, book.bk_author);
        writeHtmlRow(out, u"Book Folder"_s, book.bk_dir);
        if (!book.chapters.empty()) {
            out += "<tr><td colspan=2><table border=1><td>Num</td><td>Chapter Configuration</td>"
                   "<td>Text Files and URLS</td>";
            int position = 0;
            for (const Chapter& chapter : book.chapters) {
                const VoiceSettings voice = chapter.voiceSettings();
                out += "<tr>";
                // Positions count from 0 in library order.
                writeHtmlCell(out, QString::number(position++));
                writeHtmlCell(out,
                    u"<table border=0 width=100%><tr><td >Title:</td><td nowrap>"_s + escape(chapter.ch_title)
                        + u"</td></tr><tr><td>Voice:</td><td>"_s + escape(chapter.ch_voice_name)
                        + u"</td></tr><tr><td>Quality:</td><td>"_s + voice.qualityText()
                        + u"</td></tr><tr><td>Speed:</td><td>"_s + voice.speedText()
                        + u"</td></tr><tr><td>Format:</td><td>"_s + voice.formatText() + u"</td></tr></table>"_s);
                writeHtmlCell(out, linksCell(chapter));
                out += "</tr>";
            }
            out += "</table></td></tr>";
        }
        out += "</table>";
    }
    out += "</body></html>";
    return out;
}
