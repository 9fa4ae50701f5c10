#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
using xmlNodePtr = _xmlNode*;

// A parsed XML or HTML document (libxml2), freed with its owner. Parsing never
// touches the network and never expands external entities.
class XmlDocument final
{
    Q_DISABLE_COPY(XmlDocument)

public:
    XmlDocument() = default;
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    // Strict XML; an empty document when it is not well-formed.
    static XmlDocument parseXml(const QByteArray& bytes);
    // The forgiving HTML parser, without the document type's internal subset
    // (DtdSubset), which it would read as text. `encoding` empty: found from the bytes
    // (byte-order mark or meta charset), else UTF-8 when the bytes are valid
    // UTF-8, else Windows-1252.
    static XmlDocument parseHtml(const QByteArray& bytes, const QByteArray& encoding = {});
    // XHTML: strict XML first; a malformed document goes to the HTML parser.
    static XmlDocument parseXhtml(const QByteArray& bytes);
    // The HTML (`xhtml`: XHTML) parser over the open regular file `fd`, read
    // from its start a piece at a time: the file's bytes are never all in
    // memory at once, so a large page costs little more than its tree. Past
    // `limit` bytes, or when reading fails, the result is empty and
    // `readError` holds the reason (EFBIG for the limit).
    static XmlDocument parseFile(int fd, bool xhtml, qint64 limit, int* readError);

    // What a caller of parseFile is told while the file is parsed.
    struct Progress
    {
        // Bytes read between two calls of pieceRead.
        qint64 pieceBytes = 1 << 20;
        // After each piece read, with the document so far
        // and the element the parser is in (null before there is one). Every
        // node but that element, its ancestors and the last child of each of
        // them is complete: it may be unlinked and freed, the others may not.
        std::function<void(_xmlDoc* doc, xmlNodePtr open)> pieceRead;
        // The XHTML parser gave up on a malformed document: everything told so
        // far is void, and the HTML parser starts from the beginning.
        std::function<void()> restarted;
    };
    static XmlDocument parseFile(int fd, bool xhtml, qint64 limit, int* readError, const Progress& progress);

    bool isNull() const { return m_doc == nullptr; }
    bool isHtml() const { return m_html; }
    xmlNodePtr root() const;

    // --- helpers over nodes of either parser
    static bool isElement(xmlNodePtr node);
    // The element's name without prefix, lower case.
    static QString name(xmlNodePtr node);
    // An attribute by its local name (a prefixed "epub:type" from the HTML
    // parser is found as "type" with prefix "epub").
    static QString attribute(xmlNodePtr node, const char* name, const char* prefix = nullptr);
    // The whole text content, blanks collapsed.
    static QString text(xmlNodePtr node);
    // Child elements, optionally only those named `name`.
    static std::vector<xmlNodePtr> children(xmlNodePtr node, const char* tagName = nullptr);
    // The first descendant element named `name` (depth first), or nullptr.
    static xmlNodePtr find(xmlNodePtr node, const char* tagName);
    // The values of epub:type and role, split at blanks, lower case.
    static QStringList semanticTypes(xmlNodePtr node);

private:
    explicit XmlDocument(_xmlDoc* doc, bool html);

    _xmlDoc* m_doc = nullptr;
    bool m_html = false;
};
