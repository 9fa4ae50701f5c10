#include "bookimport/XmlDocument.h"

#include "bookimport/DtdSubset.h"

#include <QStringConverter>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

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

// XML_PARSE_HUGE: a paragraph of over 10 MB would otherwise end the parse
// there, silently, and the rest of the book would be lost. Files are capped
// before they are parsed, and the HTML parser expands no entities.
constexpr int kHtmlOptions
    = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | XML_PARSE_HUGE;
// No DTD loading, no entity substitution, no network: an outside file can
// neither pull in other files nor expand into a flood of text.
constexpr int kXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
constexpr int kPieceBytes = 1 << 20;

// A page that names its encoding (byte-order mark, <meta charset>) is left to
// the parser; otherwise UTF-8 when the bytes are UTF-8, else the Windows code
// page older pages were written in. `isUtf8` is only asked when it matters.
QByteArray encodingFor(const QByteArray& start, const std::function<bool()>& isUtf8)
{
    const QByteArray lower = start.left(2048).toLower();
    const bool declared = lower.startsWith("\xef\xbb\xbf") || lower.startsWith("\xff\xfe")
        || lower.startsWith("\xfe\xff") || lower.contains("charset");
    if (declared)
        return {};
    return isUtf8() ? QByteArray("UTF-8") : QByteArray("windows-1252");
}

// Whether `bytes` are valid UTF-8, decoded a piece at a time.
bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += kPieceBytes)
        const QString decoded = utf8.decode(bytes.sliced(at, std::min<qsizetype>(kPieceBytes, bytes.size() - at)));
    return !utf8.hasError();
}

// Reads `fd` from its start, a piece at a time, into `take`; 0, or the
// reason reading stopped (EFBIG past `limit`).
int readPieces(int fd, qint64 limit, const std::function<void(const char*, int)>& take)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    std::vector<char> piece(kPieceBytes);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        total += got;
        if (total > limit)
            return EFBIG;
        take(piece.data(), int(got));
    }
}

// Whether the whole file is valid UTF-8, decoded a piece at a time.
bool fileIsUtf8(int fd, qint64 limit)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool valid = true;
    readPieces(fd, limit, [&](const char* bytes, int size) {
        if (valid) {
            const QString decoded = utf8.decode(QByteArrayView(bytes, size));
            valid = !utf8.hasError();
        }
    });
    return valid;
}

QByteArray fileStart(int fd)
{
    QByteArray start(2048, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, start.data(), size_t(start.size()), 0);
    start.resize(got > 0 ? qsizetype(got) : 0);
    return start;
}

// Where the parser reads a file from: the descriptor, how much it has read
// and why it stopped early.
struct FileSource
{
    int fd = -1;
    qint64 limit = 0;
    qint64 total = 0;
    int error = 0;
    xmlParserCtxtPtr parser = nullptr;
    const XmlDocument::Progress* progress = nullptr;
    qint64 toldAt = 0; // `total` when the caller was last told
    // Bytes of the file the parser does not see (DtdSubset), none when `skip` is empty.
    std::optional<DtdSubset::Range> skip {};
    qint64 position = 0; // in the file
};

// The document type's internal subset of the open file `fd`, read a piece at a time.
std::optional<DtdSubset::Range> fileSubset(int fd, qint64 limit)
{
    QByteArray piece;
    qint64 pieceStart = -1;
    return DtdSubset::find([&](qint64 offset) {
        if (offset >= limit)
            return -1;
        if (pieceStart < 0 || offset < pieceStart || offset >= pieceStart + piece.size()) {
            pieceStart = offset - offset % (64 * 1024);
            piece.resize(64 * 1024);
            const ssize_t got = ::pread(fd, piece.data(), size_t(piece.size()), pieceStart);
            piece.resize(got > 0 ? qsizetype(got) : 0);
        }
        const qint64 at = offset - pieceStart;
        return at < piece.size() ? int(static_cast<unsigned char>(piece.at(at))) : -1;
    });
}

int readSource(void* context, char* buffer, int length)
{
    auto* source = static_cast<FileSource*>(context);
    // Between two reads the parser holds no node but the open ones.
    if (source->progress && source->progress->pieceRead
        && source->total - source->toldAt >= source->progress->pieceBytes && source->parser->myDoc != nullptr) {
        source->toldAt = source->total;
        source->progress->pieceRead(source->parser->myDoc, source->parser->node);
    }
    if (source->skip && source->position == source->skip->start) {
        if (::lseek(source->fd, source->skip->end, SEEK_SET) < 0) {
            source->error = errno;
            return -1;
        }
        source->position = source->skip->end;
        source->skip.reset();
    }
    if (source->skip)
        length = int(std::min<qint64>(length, source->skip->start - source->position));
    for (;;) {
        const ssize_t got = ::read(source->fd, buffer, size_t(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            source->error = errno;
            return -1;
        }
        source->total += got;
        source->position += got;
        if (source->total > source->limit) {
            source->error = EFBIG;
            return -1;
        }
        return int(got);
    }
}

int keepSourceOpen(void*)
{
    return 0;
}

// The parser pulls the file from its start as it goes, as it does with a file
// it opens itself; the document, or null.
_xmlDoc* parseSource(int fd, qint64 limit, bool html, const QByteArray& encoding, int* readError,
    const XmlDocument::Progress* progress, std::optional<DtdSubset::Range> skip = std::nullopt)
{
    FileSource source {fd, limit};
    source.progress = progress;
    source.skip = skip;
    _xmlDoc* doc = nullptr;
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        source.error = errno;
    } else {
        const char* named = encoding.isEmpty() ? nullptr : encoding.constData();
        // A context of our own, so that the reader can tell where the parser is.
        source.parser = html ? htmlNewParserCtxt() : xmlNewParserCtxt();
        if (source.parser != nullptr) {
            // A few errors (a text too large, for one) are printed even with
            // NOERROR unless the context has a handler of its own.
            source.parser->sax->serror = [](void*, xmlErrorPtr) {
            };
        }
        if (source.parser == nullptr) {
            source.error = ENOMEM;
        } else if (html) {
            doc = htmlCtxtReadIO(source.parser, readSource, keepSourceOpen, &source, nullptr, named, kHtmlOptions);
            htmlFreeParserCtxt(source.parser);
        } else {
            doc = xmlCtxtReadIO(source.parser, readSource, keepSourceOpen, &source, nullptr, named, kXmlOptions);
            xmlFreeParserCtxt(source.parser);
        }
    }
    if (doc != nullptr && source.error != 0) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    *readError = source.error;
    return doc;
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
    return XmlDocument(xmlReadMemory(bytes.constData(), byteCount(bytes), nullptr, nullptr, kXmlOptions), false);
}

XmlDocument XmlDocument::parseHtml(const QByteArray& page, const QByteArray& encoding)
{
    initialiseParser();
    // The HTML parser would read the declarations of a document type's subset
    // (an entity bomb the XML parser refused, say) as the page's first words.
    const std::optional<DtdSubset::Range> subset = DtdSubset::find([&page](qint64 offset) {
        return offset < page.size() ? int(static_cast<unsigned char>(page.at(offset))) : -1;
    });
    QByteArray without;
    if (subset) {
        without = page;
        without.remove(subset->start, subset->end - subset->start);
    }
    const QByteArray& bytes = subset ? without : page;
    const QByteArray chosen = !encoding.isEmpty() ? encoding : encodingFor(bytes, [&bytes] { return isUtf8(bytes); });
    return XmlDocument(htmlReadMemory(bytes.constData(), byteCount(bytes), nullptr,
                           chosen.isEmpty() ? nullptr : chosen.constData(), kHtmlOptions),
        true);
}

XmlDocument XmlDocument::parseFile(int fd, bool xhtml, qint64 limit, int* readError)
{
    return parseFile(fd, xhtml, limit, readError, Progress());
}

XmlDocument XmlDocument::parseFile(int fd, bool xhtml, qint64 limit, int* readError, const Progress& progress)
{
    initialiseParser();
    int error = 0;
    if (xhtml) {
        XmlDocument strict(parseSource(fd, limit, false, {}, &error, &progress), false);
        if (!strict.isNull() || error != 0) {
            *readError = error;
            return strict;
        }
        if (progress.restarted)
            progress.restarted();
    }
    const QByteArray encoding = encodingFor(fileStart(fd), [fd, limit] { return fileIsUtf8(fd, limit); });
    // The HTML parser would read the declarations of a subset (an entity bomb
    // the XML parser refused, say) as the page's first words.
    const std::optional<DtdSubset::Range> subset = fileSubset(fd, limit);
    return XmlDocument(parseSource(fd, limit, true, encoding, readError, &progress, subset), true);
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
