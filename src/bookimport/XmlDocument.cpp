#include "bookimport/XmlDocument.h"

#include <QStringConverter>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <limits>
#include <mutex>
#include <utility>

namespace {

constexpr int kMaxTextDepth = 400;

void initialiseParser()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

int byteCount(const QByteArray& bytes)
{
    return int(qMin<qsizetype>(bytes.size(), std::numeric_limits<int>::max()));
}

} // namespace

XmlDocument::XmlDocument(_xmlDoc* doc, bool html)
    : m_doc(doc)
    , m_html(html)
{
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept
    : m_doc(std::exchange(other.m_doc, nullptr))
    , m_html(other.m_html)
{
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    if (this != &other) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = std::exchange(other.m_doc, nullptr);
        m_html = other.m_html;
    }
    return *this;
}

XmlDocument::~XmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

XmlDocument XmlDocument::parseXml(const QByteArray& bytes)
{
    initialiseParser();
    // No DTD loading, no entity substitution, no network: an outside file can
    // neither pull in other files nor expand into a flood of text.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    return XmlDocument(xmlReadMemory(bytes.constData(), byteCount(bytes), nullptr, nullptr, options), false);
}

XmlDocument XmlDocument::parseHtml(const QByteArray& bytes, const QByteArray& encoding)
{
    initialiseParser();
    QByteArray chosen = encoding;
    // A page that names its encoding (byte-order mark, <meta charset>) is
    // left to the parser; otherwise UTF-8 when the bytes are UTF-8, else the
    // Windows code page older pages were written in.
    const QByteArray start = bytes.left(2048).toLower();
    const bool declared = start.startsWith("\xef\xbb\xbf") || start.startsWith("\xff\xfe")
        || start.startsWith("\xfe\xff") || start.contains("charset");
    if (chosen.isEmpty() && !declared) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(bytes);
        chosen = utf8.hasError() ? QByteArray("windows-1252") : QByteArray("UTF-8");
    }
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    return XmlDocument(htmlReadMemory(bytes.constData(), byteCount(bytes), nullptr,
                           chosen.isEmpty() ? nullptr : chosen.constData(), options),
        true);
}

XmlDocument XmlDocument::parseXhtml(const QByteArray& bytes)
{
    XmlDocument strict = parseXml(bytes);
    if (!strict.isNull())
        return strict;
    return parseHtml(bytes);
}

xmlNodePtr XmlDocument::root() const
{
    return m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
}

bool XmlDocument::isElement(xmlNodePtr node)
{
    return node && node->type == XML_ELEMENT_NODE;
}

QString XmlDocument::name(xmlNodePtr node)
{
    if (!isElement(node))
        return {};
    QString name = fromXml(node->name).toLower();
    // The HTML parser keeps a prefix as part of the name ("opf:item").
    const qsizetype colon = name.indexOf(u':');
    return colon >= 0 ? name.mid(colon + 1) : name;
}

QString XmlDocument::attribute(xmlNodePtr node, const char* name, const char* prefix)
{
    if (!isElement(node))
        return {};
    const QString wanted = QString::fromLatin1(name);
    const QString prefixed = prefix ? QString::fromLatin1(prefix) + u':' + wanted : QString();
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        const QString attributeName = fromXml(attribute->name).toLower();
        bool matches = false;
        if (prefix) {
            matches = (attributeName == wanted && attribute->ns && attribute->ns->prefix
                          && fromXml(attribute->ns->prefix) == QLatin1String(prefix))
                || attributeName == prefixed;
        } else {
            matches = attributeName == wanted && !(attribute->ns && attribute->ns->prefix);
        }
        if (matches) {
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 0);
            const QString result = fromXml(value);
            xmlFree(value);
            return result;
        }
    }
    return {};
}

QString XmlDocument::text(xmlNodePtr node)
{
    // Only the text nodes themselves: entity references are not expanded, so a
    // document cannot blow a label up into gigabytes ("billion laughs").
    QString text;
    const std::function<void(xmlNodePtr, int)> collect = [&](xmlNodePtr parent, int depth) {
        for (xmlNodePtr child = parent->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
                text += fromXml(child->content);
            else if (child->type == XML_ELEMENT_NODE && depth < kMaxTextDepth)
                collect(child, depth + 1);
        }
    };
    if (node)
        collect(node, 0);
    text.remove(QChar(0x00AD));
    return text.simplified();
}

std::vector<xmlNodePtr> XmlDocument::children(xmlNodePtr node, const char* tagName)
{
    std::vector<xmlNodePtr> found;
    if (!node)
        return found;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (isElement(child) && (!tagName || name(child) == QLatin1String(tagName)))
            found.push_back(child);
    }
    return found;
}

xmlNodePtr XmlDocument::find(xmlNodePtr node, const char* tagName)
{
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next) {
        if (!isElement(child))
            continue;
        if (name(child) == QLatin1String(tagName))
            return child;
        if (xmlNodePtr deeper = find(child, tagName))
            return deeper;
    }
    return nullptr;
}

QStringList XmlDocument::semanticTypes(xmlNodePtr node)
{
    const QString joined = attribute(node, "type", "epub") + u' ' + attribute(node, "role");
    QStringList types = joined.toLower().split(u' ', Qt::SkipEmptyParts);
    for (QString& type : types) {
        if (type.startsWith(QLatin1String("doc-")))
            type = type.mid(4); // ARIA roles name the same things as epub:type
    }
    return types;
}
