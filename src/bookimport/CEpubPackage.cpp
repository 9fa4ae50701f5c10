#include "bookimport/CEpubPackage.h"

#include "bookimport/CXmlDocument.h"

#include <QCoreApplication>
#include <QSet>

#include <libxml/tree.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CEpubPackage", text);
}

const QString kContainer = u"META-INF/container.xml"_s;
const QString kEncryption = u"META-INF/encryption.xml"_s;

// Font obfuscation scrambles embedded fonts only; it is not copy protection.
bool IsFontObfuscation(const QString& algorithm)
{
    return algorithm == u"http://www.idpf.org/2008/embedding"_s || algorithm == u"http://ns.adobe.com/pdf/enc#RC"_s;
}

bool IsContentType(const QString& mediaType)
{
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s
        || mediaType == u"application/x-dtbncx+xml"_s || mediaType == u"application/oebps-package+xml"_s;
}

} // namespace

bool CEpubPackage::Read(CZipArchive& archive, QString& error)
{
    if (!ReadContainer(archive, error) || !ReadPackage(archive, error) || !CheckEncryption(archive, error))
        return false;
    // EPUB 3 names a navigation document; EPUB 2 (and many EPUB 3) a toc.ncx.
    for (const Item& item : std::as_const(m_manifest)) {
        if (item.properties.contains(u"nav"_s))
            ReadNavDocument(archive, item.path);
    }
    if (m_navigation.empty()) {
        for (const Item& item : std::as_const(m_manifest)) {
            if (item.mediaType == u"application/x-dtbncx+xml"_s) {
                ReadNcx(archive, item.path);
                break;
            }
        }
    }
    return true;
}

bool CEpubPackage::ReadContainer(CZipArchive& archive, QString& error)
{
    if (!archive.Contains(kContainer)) {
        error = archive.Contains(u"mimetype"_s)
            ? Tr("The EPUB book has no META-INF/container.xml, so its contents cannot be found.")
            : Tr("The file is a ZIP archive but not an EPUB book (it has no META-INF/container.xml).");
        return false;
    }
    const std::optional<QByteArray> bytes = archive.Read(kContainer, error);
    if (!bytes)
        return false;
    const CXmlDocument container = CXmlDocument::ParseXml(*bytes);
    xmlNodePtr rootfiles = CXmlDocument::Find(container.Root(), "rootfiles");
    for (xmlNodePtr rootfile : CXmlDocument::Children(rootfiles, "rootfile")) {
        const QString mediaType = CXmlDocument::Attribute(rootfile, "media-type");
        const QString path = CXmlDocument::Attribute(rootfile, "full-path");
        if (!path.isEmpty() && (mediaType.isEmpty() || mediaType == u"application/oebps-package+xml"_s)) {
            m_packagePath = path;
            break;
        }
    }
    if (m_packagePath.isEmpty()) {
        error = Tr("The book's META-INF/container.xml is broken: it names no package document.");
        return false;
    }
    if (!CZipArchive::IsSafeEntryName(m_packagePath)) {
        error = Tr("The book's package document path leaves the archive; the file is refused.");
        return false;
    }
    if (!archive.Contains(m_packagePath)) {
        error = Tr("The book's package document \"%1\" is missing.").arg(m_packagePath);
        return false;
    }
    return true;
}

bool CEpubPackage::ReadPackage(CZipArchive& archive, QString& error)
{
    const std::optional<QByteArray> bytes = archive.Read(m_packagePath, error);
    if (!bytes)
        return false;
    const CXmlDocument package = CXmlDocument::ParseXml(*bytes);
    xmlNodePtr root = package.Root();
    if (!root || CXmlDocument::Name(root) != u"package"_s) {
        error = Tr("The book's package document \"%1\" is broken and cannot be read.").arg(m_packagePath);
        return false;
    }
    m_version = CXmlDocument::Attribute(root, "version").startsWith(u'3') ? 3 : 2;

    xmlNodePtr metadata = CXmlDocument::Find(root, "metadata");
    QStringList authors;
    QStringList namedAuthors;
    QString coverId;
    for (xmlNodePtr node : CXmlDocument::Children(metadata)) {
        const QString name = CXmlDocument::Name(node);
        if (name == u"title"_s && m_title.isEmpty())
            m_title = CXmlDocument::Text(node);
        else if (name == u"language"_s && m_language.isEmpty())
            m_language = CXmlDocument::Text(node);
        else if (name == u"creator"_s) {
            authors.append(CXmlDocument::Text(node));
            if (CXmlDocument::Attribute(node, "role", "opf") == u"aut"_s)
                namedAuthors.append(CXmlDocument::Text(node));
        } else if (name == u"meta"_s && CXmlDocument::Attribute(node, "name") == u"cover"_s)
            coverId = CXmlDocument::Attribute(node, "content");
    }
    authors.removeAll(QString());
    m_author = (namedAuthors.isEmpty() ? authors : namedAuthors).join(u", "_s);

    for (xmlNodePtr node : CXmlDocument::Children(CXmlDocument::Find(root, "manifest"), "item")) {
        const std::optional<QString> path = CZipArchive::Resolve(m_packagePath, CXmlDocument::Attribute(node, "href"));
        if (!path) {
            error = Tr("The package document points outside the book (\"%1\"); the file is refused.")
                        .arg(CXmlDocument::Attribute(node, "href"));
            return false;
        }
        Item item {*path, CXmlDocument::Attribute(node, "media-type"),
            CXmlDocument::Attribute(node, "properties").split(u' ', Qt::SkipEmptyParts)};
        if (item.properties.contains(u"cover-image"_s) && m_coverPath.isEmpty()) {
            m_coverPath = item.path;
            m_coverMediaType = item.mediaType;
        }
        m_manifest.insert(CXmlDocument::Attribute(node, "id"), item);
    }
    if (m_coverPath.isEmpty() && m_manifest.contains(coverId)) {
        m_coverPath = m_manifest.value(coverId).path;
        m_coverMediaType = m_manifest.value(coverId).mediaType;
    }

    for (xmlNodePtr node : CXmlDocument::Children(CXmlDocument::Find(root, "spine"), "itemref")) {
        const auto item = m_manifest.constFind(CXmlDocument::Attribute(node, "idref"));
        if (item == m_manifest.constEnd())
            continue;
        m_spine.push_back(CSpineItem {item->path, item->mediaType, CXmlDocument::Attribute(node, "linear") != u"no"_s,
            item->properties.contains(u"nav"_s)});
    }
    if (m_spine.empty()) {
        error = Tr("The book's package document lists no documents to read.");
        return false;
    }

    // The EPUB 2 guide marks title pages, contents, copyright pages ...
    for (xmlNodePtr node : CXmlDocument::Children(CXmlDocument::Find(root, "guide"), "reference")) {
        if (const std::optional<QString> path
            = CZipArchive::Resolve(m_packagePath, CXmlDocument::Attribute(node, "href")))
            m_landmarks[*path].append(CXmlDocument::Attribute(node, "type").toLower());
    }
    return true;
}

bool CEpubPackage::CheckEncryption(CZipArchive& archive, QString& error)
{
    if (!archive.Contains(kEncryption))
        return true;
    const std::optional<QByteArray> bytes = archive.Read(kEncryption, error);
    if (!bytes)
        return false;
    const CXmlDocument encryption = CXmlDocument::ParseXml(*bytes);
    if (encryption.IsNull()) {
        error = Tr("The book's list of encrypted files is damaged; the book may be copy-protected and is not read.");
        return false;
    }
    QSet<QString> contentPaths {m_packagePath};
    for (const Item& item : std::as_const(m_manifest)) {
        if (IsContentType(item.mediaType))
            contentPaths.insert(item.path);
    }
    for (const CSpineItem& item : m_spine)
        contentPaths.insert(item.path);
    for (xmlNodePtr data : CXmlDocument::Children(encryption.Root(), "encrypteddata")) {
        xmlNodePtr method = CXmlDocument::Find(data, "encryptionmethod");
        xmlNodePtr reference = CXmlDocument::Find(data, "cipherreference");
        const QString algorithm = CXmlDocument::Attribute(method, "algorithm");
        const std::optional<QString> path = CZipArchive::Resolve(QString(), CXmlDocument::Attribute(reference, "uri"));
        if (!IsFontObfuscation(algorithm) && (!path || contentPaths.contains(*path))) {
            error = Tr("This book is protected by DRM (its text is encrypted), so it cannot be imported. "
                       "Only books without copy protection can be read aloud.");
            return false;
        }
    }
    return true;
}

namespace {

// Splits a reference into an archive path and a fragment.
bool SplitReference(const QString& from, const QString& href, QString& path, QString& fragment)
{
    const std::optional<QString> resolved = CZipArchive::Resolve(from, href);
    if (!resolved)
        return false;
    path = *resolved;
    fragment = href.contains(u'#') ? href.section(u'#', 1) : QString();
    return true;
}

} // namespace

void CEpubPackage::ReadNavDocument(CZipArchive& archive, const QString& path)
{
    QString ignored;
    const std::optional<QByteArray> bytes = archive.Read(path, ignored);
    if (!bytes)
        return; // the NCX (if any) stands in
    const CXmlDocument nav = CXmlDocument::ParseXhtml(*bytes);

    // <ol><li><a href>label</a><ol>...</ol></li></ol>, at any depth.
    std::function<void(xmlNodePtr, int, std::vector<CNavEntry>&)> walkList
        = [&](xmlNodePtr list, int depth, std::vector<CNavEntry>& out) {
              for (xmlNodePtr item : CXmlDocument::Children(list, "li")) {
                  for (xmlNodePtr child : CXmlDocument::Children(item)) {
                      const QString name = CXmlDocument::Name(child);
                      CNavEntry entry;
                      entry.depth = depth;
                      entry.label = CXmlDocument::Text(child);
                      if (name == u"a"_s
                          && SplitReference(path, CXmlDocument::Attribute(child, "href"), entry.path, entry.fragment))
                          out.push_back(entry);
                      else if (name == u"ol"_s || name == u"ul"_s)
                          walkList(child, depth + 1, out);
                  }
              }
          };

    std::vector<xmlNodePtr> navs;
    std::function<void(xmlNodePtr)> collect = [&](xmlNodePtr node) {
        for (xmlNodePtr child : CXmlDocument::Children(node)) {
            if (CXmlDocument::Name(child) == u"nav"_s)
                navs.push_back(child);
            else
                collect(child);
        }
    };
    collect(nav.Root());

    std::vector<CNavEntry> toc;
    std::vector<CNavEntry> untyped;
    for (xmlNodePtr element : navs) {
        const QStringList types = CXmlDocument::SemanticTypes(element);
        std::vector<CNavEntry> entries;
        for (xmlNodePtr list : CXmlDocument::Children(element)) {
            const QString name = CXmlDocument::Name(list);
            if (name == u"ol"_s || name == u"ul"_s)
                walkList(list, 1, entries);
        }
        if (types.contains(u"toc"_s) && toc.empty())
            toc = entries;
        else if (types.contains(u"landmarks"_s)) {
            // Each landmark link carries its type on the <a>.
            std::function<void(xmlNodePtr)> marks = [&](xmlNodePtr node) {
                for (xmlNodePtr child : CXmlDocument::Children(node)) {
                    QString target;
                    QString fragment;
                    if (CXmlDocument::Name(child) == u"a"_s
                        && SplitReference(path, CXmlDocument::Attribute(child, "href"), target, fragment))
                        m_landmarks[target] += CXmlDocument::SemanticTypes(child);
                    else
                        marks(child);
                }
            };
            marks(element);
        } else if (untyped.empty() && types.isEmpty())
            untyped = entries;
    }
    m_navigation = toc.empty() ? untyped : toc;
}

void CEpubPackage::ReadNcx(CZipArchive& archive, const QString& path)
{
    QString ignored;
    const std::optional<QByteArray> bytes = archive.Read(path, ignored);
    if (!bytes)
        return;
    const CXmlDocument ncx = CXmlDocument::ParseXml(*bytes);
    std::function<void(xmlNodePtr, int)> walk = [&](xmlNodePtr parent, int depth) {
        for (xmlNodePtr point : CXmlDocument::Children(parent, "navpoint")) {
            CNavEntry entry;
            entry.depth = depth;
            entry.label = CXmlDocument::Text(CXmlDocument::Find(CXmlDocument::Find(point, "navlabel"), "text"));
            xmlNodePtr content = nullptr;
            for (xmlNodePtr child : CXmlDocument::Children(point, "content"))
                content = child;
            if (SplitReference(path, CXmlDocument::Attribute(content, "src"), entry.path, entry.fragment))
                m_navigation.push_back(entry);
            walk(point, depth + 1);
        }
    };
    walk(CXmlDocument::Find(ncx.Root(), "navmap"), 1);
}
