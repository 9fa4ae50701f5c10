/*
 * Builds one XHTML page by appending markup to a body string and a notes string; the head with
 * title and author is written only by toXhtml(), so those fields may be set at any point before
 * it. read() passes the page to HtmlBookReader as XHTML and stamps the result with the given
 * format and this page's language.
 */
#include "bookimport/BookPage.h"

#include "bookimport/HtmlBookReader.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void BookPage::heading(int level, const QString& html)
{
    // Clamped, so level 0 gives h1 and level 9 gives h6.
    const QString tag = u"h"_s + QString::number(qBound(1, level, 6));
    m_body += u'<' + tag + u'>' + html + u"</"_s + tag + u">\n"_s;
}

void BookPage::paragraph(const QString& html)
{
    // Not escaped here: callers pass XHTML and must escape plain text with escaped() themselves.
    m_body += u"<p>"_s + html + u"</p>\n"_s;
}

void BookPage::preformatted(const QString& text)
{
    m_body += u"<pre>"_s + escaped(text) + u"</pre>\n"_s;
}

void BookPage::note(const QString& id, const QString& html)
{
    m_notes += u"<aside epub:type=\"footnote\" id=\""_s + escaped(id) + u"\">"_s + html + u"</aside>\n"_s;
}

QString BookPage::noteReference(const QString& id, const QString& marker)
{
    return u"<a epub:type=\"noteref\" href=\"#"_s + escaped(id) + u"\">"_s + escaped(marker) + u"</a>"_s;
}

QString BookPage::escaped(const QString& text)
{
    // toHtmlEscaped turns <, >, & and " into entities; the filter then drops other control
    // characters, e.g. a carriage return, so "a\rb" becomes "ab".
    QString result = text.toHtmlEscaped();
    // Characters XML does not allow would make the page unreadable.
    result.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return result;
}

QByteArray BookPage::toXhtml() const
{
    QString page = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><head>"_s;
    page += u"<title>"_s + escaped(title) + u"</title>"_s;
    if (!title.isEmpty())
        page += u"<meta name=\"dc.title\" content=\""_s + escaped(title) + u"\"/>"_s;
    if (!author.isEmpty())
        page += u"<meta name=\"dc.creator\" content=\""_s + escaped(author) + u"\"/>"_s;
    page += u"</head>\n<body>\n"_s + m_body;
    if (!m_notes.isEmpty())
        page += u"<section epub:type=\"footnotes\">\n"_s + m_notes + u"</section>\n"_s;
    page += u"</body></html>\n"_s;
    return page.toUtf8();
}

BookImportResult BookPage::read(
    const QString& format, const QString& fallbackTitle, const BookImportOptions& options) const
{
    BookImportResult result = HtmlBookReader::read(toXhtml(), fallbackTitle, options, true);
    if (!result.ok()) {
        // Every reader failure is reported with this one message in place of the reader's own.
        result.error = QCoreApplication::translate("BookPage", "The book holds no text to read aloud.");
        return result;
    }
    result.book.format = format;
    result.book.language = language;
    return result;
}
