/*
 * Reads an EPUB's structure from its ZIP archive in a fixed order. container.xml gives the package
 * path. The package document fills the metadata, cover, manifest, spine and guide landmarks. The
 * encryption list is then checked against those content paths. Finally a navigation document, or
 * else an NCX, supplies the table of contents. Each step relies on members filled by the step
 * before, so read() runs them in this order and stops at the first failure; only the first three
 * steps can fail, and unreadable navigation just leaves the contents empty.
 */
#include "bookimport/CEpubPackage.h"

#include "bookimport/CXmlDocument.h"

#include <QCoreApplication>
#include <QSet>

#include <libxml/tree.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CEpubPackage", text);
}

const QString kContainer = u"META-INF/container.xml"_s;
const QString kEncryption = u"META-INF/encryption.xml"_s;

// Font obfuscation scrambles embedded fonts only; it is not copy protection.
bool isFontObfuscation(const QString& algorithm)
{
    return algorithm == u"http://www.idpf.org/2008/embedding"_s || algorithm == u"http://ns.adobe.com/pdf/enc#RC"_s;
}

// Media types whose encryption checkEncryption() treats as encrypted text: the two HTML types, the
// NCX and the package document.
bool isContentType(const QString& mediaType)
{
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s
        || mediaType == u"application/x-dtbncx+xml"_s || mediaType == u"application/oebps-package+xml"_s;
}

} // namespace

bool CEpubPackage::read(CZipArchive& archive, QString& error)
{
    // checkEncryption() comes last of the three because it compares against the manifest and spine
    // that readPackage() fills.
    if (!readContainer(archive, error) || !readPackage(archive, error) || !checkEncryption(archive, error))
        return false;
    // EPUB 3 names a navigation document; EPUB 2 (and many EPUB 3) a toc.ncx.
    for (const Item& item : std::as_const(m_manifest)) {
        // Every manifest item marked nav is read, and each one that can be read replaces the
        // navigation found before it.
        if (item.properties.contains(u"nav"_s))
            readNavDocument(archive, item.path);
    }
    // The NCX is used only when no navigation document gave entries, and only the first NCX met
    // while iterating the manifest is read.
    if (m_navigation.empty()) {
        for (const Item& item : std::as_const(m_manifest)) {
            if (item.mediaType == u"application/x-dtbncx+xml"_s) {
                readNcx(archive, item.path);
                break;
            }
        }
    }
    return true;
}

bool CEpubPackage::readContainer(CZipArchive& archive, QString& error)
{
    // When container.xml is missing, the presence of a mimetype entry decides the message: a
    // broken EPUB versus some other ZIP.
    if (!archive.contains(kContainer)) {
        error = archive.contains(u"mimetype"_s)
            ? tr("The EPUB book has no META-INF/container.xml, so its contents cannot be found.")
            : tr("The file is a ZIP archive but not an EPUB book (it has no META-INF/container.xml).");
        return false;
    }
    const std::optional<QByteArray> bytes = archive.read(kContainer, error);
    if (!bytes)
        return false;
    const CXmlDocument container = CXmlDocument::parseXml(*bytes);
    xmlNodePtr rootfiles = CXmlDocument::find(container.root(), "rootfiles");
    // The first rootfile with a full-path whose media-type is missing or is the OPF type wins; the
    // others are ignored.
    for (xmlNodePtr rootfile : CXmlDocument::children(rootfiles, "rootfile")) {
        const QString mediaType = CXmlDocument::attribute(rootfile, "media-type");
        const QString path = CXmlDocument::attribute(rootfile, "full-path");
        if (!path.isEmpty() && (mediaType.isEmpty() || mediaType == u"application/oebps-package+xml"_s)) {
            m_packagePath = path;
            break;
        }
    }
    if (m_packagePath.isEmpty()) {
        error = tr("The book's META-INF/container.xml is broken: it names no package document.");
        return false;
    }
    // The path is checked for leaving the archive before it is looked up.
    if (!CZipArchive::isSafeEntryName(m_packagePath)) {
        error = tr("The book's package document path leaves the archive; the file is refused.");
        return false;
    }
    if (!archive.contains(m_packagePath)) {
        error = tr("The book's package document \"%1\" is missing.").arg(m_packagePath);
        return false;
    }
    return true;
}

bool CEpubPackage::readPackage(CZipArchive& archive, QString& error)
{
    const std::optional<QByteArray> bytes = archive.read(m_packagePath, error);
    if (!bytes)
        return false;
    const CXmlDocument package = CXmlDocument::parseXml(*bytes);
    xmlNodePtr root = package.root();
    if (!root || CXmlDocument::name(root) != u"package"_s) {
        error = tr("The book's package document \"%1\" is broken and cannot be read.").arg(m_packagePath);
        return false;
    }
    // Only a version starting with '3' counts as EPUB 3; any other value, or none, is treated as
    // 2.
    m_version = CXmlDocument::attribute(root, "version").startsWith(u'3') ? 3 : 2;

    xmlNodePtr metadata = CXmlDocument::find(root, "metadata");
    QStringList authors;
    QStringList namedAuthors;
    QString coverId;
    // Only the first title and the first language are kept; every creator is collected, and those
    // with opf:role aut also go to a separate list.
    for (xmlNodePtr node : CXmlDocument::children(metadata)) {
        const QString name = CXmlDocument::name(node);
        if (name == u"title"_s && m_title.isEmpty())
            m_title = CXmlDocument::text(node);
        else if (name == u"language"_s && m_language.isEmpty())
            m_language = CXmlDocument::text(node);
        else if (name == u"creator"_s) {
            authors.append(CXmlDocument::text(node));
            if (CXmlDocument::attribute(node, "role", "opf") == u"aut"_s)
                namedAuthors.append(CXmlDocument::text(node));
        } else if (name == u"meta"_s && CXmlDocument::attribute(node, "name") == u"cover"_s)
            coverId = CXmlDocument::attribute(node, "content");
    }
    authors.removeAll(QString());
    // Creators marked as authors win over the full list: with A (aut) and B (ill) the author is
    // "A"; when no creator has a role it is "A, B".
    m_author = (namedAuthors.isEmpty() ? authors : namedAuthors).join(u", "_s);

    for (xmlNodePtr node : CXmlDocument::children(CXmlDocument::find(root, "manifest"), "item")) {
        // Hrefs are resolved relative to the package document; one that cannot be resolved refuses
        // the whole book, whereas guide references below are just dropped.
        const std::optional<QString> path = CZipArchive::resolve(m_packagePath, CXmlDocument::attribute(node, "href"));
        if (!path) {
            error = tr("The package document points outside the book (\"%1\"); the file is refused.")
                        .arg(CXmlDocument::attribute(node, "href"));
            return false;
        }
        Item item {*path, CXmlDocument::attribute(node, "media-type"),
            CXmlDocument::attribute(node, "properties").split(u' ', Qt::SkipEmptyParts)};
        // The first item with the EPUB 3 cover-image property wins over the EPUB 2 cover meta.
        if (item.properties.contains(u"cover-image"_s) && m_coverPath.isEmpty()) {
            m_coverPath = item.path;
            m_coverMediaType = item.mediaType;
        }
        m_manifest.insert(CXmlDocument::attribute(node, "id"), item);
    }
    // The EPUB 2 way: the cover meta's content names a manifest id.
    if (m_coverPath.isEmpty() && m_manifest.contains(coverId)) {
        m_coverPath = m_manifest.value(coverId).path;
        m_coverMediaType = m_manifest.value(coverId).mediaType;
    }

    // Spine entries are manifest ids; an idref with no manifest item is skipped, and an entry is
    // linear unless it says linear="no".
    for (xmlNodePtr node : CXmlDocument::children(CXmlDocument::find(root, "spine"), "itemref")) {
        const auto item = m_manifest.constFind(CXmlDocument::attribute(node, "idref"));
        if (item == m_manifest.constEnd())
            continue;
        m_spine.push_back(CSpineItem {item->path, item->mediaType, CXmlDocument::attribute(node, "linear") != u"no"_s,
            item->properties.contains(u"nav"_s)});
    }
    if (m_spine.empty()) {
        error = tr("The book's package document lists no documents to read.");
        return false;
    }

    // The EPUB 2 guide marks title pages, contents, copyright pages ...
    for (xmlNodePtr node : CXmlDocument::children(CXmlDocument::find(root, "guide"), "reference")) {
        // Guide types are lowercased and collected per resolved target path, so several references
        // to one file add up.
        if (const std::optional<QString> path
            = CZipArchive::resolve(m_packagePath, CXmlDocument::attribute(node, "href")))
            m_landmarks[*path].append(CXmlDocument::attribute(node, "type").toLower());
    }
    return true;
}

bool CEpubPackage::checkEncryption(CZipArchive& archive, QString& error)
{
    // With no encryption.xml, nothing is encrypted.
    if (!archive.contains(kEncryption))
        return true;
    const std::optional<QByteArray> bytes = archive.read(kEncryption, error);
    if (!bytes)
        return false;
    const CXmlDocument encryption = CXmlDocument::parseXml(*bytes);
    // A list that cannot be parsed is treated as possible DRM rather than ignored.
    if (encryption.isNull()) {
        error = tr("The book's list of encrypted files is damaged; the book may be copy-protected and is not read.");
        return false;
    }
    // The content paths are the package document, every manifest item of a text media type, and
    // every spine document.
    QSet<QString> contentPaths {m_packagePath};
    for (const Item& item : std::as_const(m_manifest)) {
        if (isContentType(item.mediaType))
            contentPaths.insert(item.path);
    }
    for (const CSpineItem& item : m_spine)
        contentPaths.insert(item.path);
    for (xmlNodePtr data : CXmlDocument::children(encryption.root(), "encrypteddata")) {
        xmlNodePtr method = CXmlDocument::find(data, "encryptionmethod");
        xmlNodePtr reference = CXmlDocument::find(data, "cipherreference");
        const QString algorithm = CXmlDocument::attribute(method, "algorithm");
        // The uri is resolved from the archive root, not from the package path.
        const std::optional<QString> path = CZipArchive::resolve(QString(), CXmlDocument::attribute(reference, "uri"));
        if (!isFontObfuscation(algorithm) && (!path || contentPaths.contains(*path))) {
            error = tr("This book is protected by DRM (its text is encrypted), so it cannot be imported. "
                       "Only books without copy protection can be read aloud.");
            return false;
        }
    }
    return true;
}

namespace {

// Splits a reference into an archive path and a fragment.
bool splitReference(const QString& from, const QString& href, QString& path, QString& fragment)
{
    // The path is resolved against the document `from`, and the fragment is everything after the
    // first '#', not percent-decoded: "ch1.xhtml#s2" gives "s2". On failure both outputs are left
    // untouched.
    const std::optional<QString> resolved = CZipArchive::resolve(from, href);
    if (!resolved)
        return false;
    path = *resolved;
    fragment = href.contains(u'#') ? href.section(u'#', 1) : QString();
    return true;
}

} // namespace

void CEpubPackage::readNavDocument(CZipArchive& archive, const QString& path)
{
    // A read failure is not reported: its error text goes to this throwaway string.
    QString ignored;
    const std::optional<QByteArray> bytes = archive.read(path, ignored);
    if (!bytes)
        return; // the NCX (if any) stands in
    const CXmlDocument nav = CXmlDocument::parseXhtml(*bytes);

    // <ol><li><a href>label</a><ol>...</ol></li></ol>, at any depth.
    std::function<void(xmlNodePtr, int, std::vector<CNavEntry>&)> walkList
        = [&](xmlNodePtr list, int depth, std::vector<CNavEntry>& out) {
              // Only an <a> with a resolvable href yields an entry, labelled with its text; a
              // nested list raises the depth by one, and any other child, such as a <span>
              // heading, is skipped.
              for (xmlNodePtr item : CXmlDocument::children(list, "li")) {
                  for (xmlNodePtr child : CXmlDocument::children(item)) {
                      const QString name = CXmlDocument::name(child);
                      CNavEntry entry;
                      entry.depth = depth;
                      entry.label = CXmlDocument::text(child);
                      if (name == u"a"_s
                          && splitReference(path, CXmlDocument::attribute(child, "href"), entry.path, entry.fragment))
                          out.push_back(entry);
                      else if (name == u"ol"_s || name == u"ul"_s)
                          walkList(child, depth + 1, out);
                  }
              }
          };

    std::vector<xmlNodePtr> navs;
    // Finds <nav> elements anywhere, but does not look inside a nav it has found.
    std::function<void(xmlNodePtr)> collect = [&](xmlNodePtr node) {
        for (xmlNodePtr child : CXmlDocument::children(node)) {
            if (CXmlDocument::name(child) == u"nav"_s)
                navs.push_back(child);
            else
                collect(child);
        }
    };
    collect(nav.root());

    std::vector<CNavEntry> toc;
    std::vector<CNavEntry> untyped;
    // The first nav typed toc supplies the contents, and a landmarks nav only adds types per
    // target path. The first nav with no type is kept for when there is no toc. Navs of other
    // types, such as page lists, are ignored.
    for (xmlNodePtr element : navs) {
        const QStringList types = CXmlDocument::semanticTypes(element);
        std::vector<CNavEntry> entries;
        for (xmlNodePtr list : CXmlDocument::children(element)) {
            const QString name = CXmlDocument::name(list);
            if (name == u"ol"_s || name == u"ul"_s)
                walkList(list, 1, entries);
        }
        if (types.contains(u"toc"_s) && toc.empty())
            toc = entries;
        else if (types.contains(u"landmarks"_s)) {
            // Each landmark link carries its type on the <a>.
            std::function<void(xmlNodePtr)> marks = [&](xmlNodePtr node) {
                for (xmlNodePtr child : CXmlDocument::children(node)) {
                    QString target;
                    QString fragment;
                    if (CXmlDocument::name(child) == u"a"_s
                        && splitReference(path, CXmlDocument::attribute(child, "href"), target, fragment))
                        m_landmarks[target] += CXmlDocument::semanticTypes(child);
                    else
                        marks(child);
                }
            };
            marks(element);
        } else if (untyped.empty() && types.isEmpty())
            untyped = entries;
    }
    // An empty toc falls back to the untyped list; this assignment replaces whatever an earlier
    // navigation document left.
    m_navigation = toc.empty() ? untyped : toc;
}

void CEpubPackage::readNcx(CZipArchive& archive, const QString& path)
{
    QString ignored;
    const std::optional<QByteArray> bytes = archive.read(path, ignored);
    if (!bytes)
        return;
    const CXmlDocument ncx = CXmlDocument::parseXml(*bytes);
    // Walks navPoints depth first, so entries come in document order with depth 1 at the top;
    // children are walked even when their parent's src does not resolve.
    std::function<void(xmlNodePtr, int)> walk = [&](xmlNodePtr parent, int depth) {
        for (xmlNodePtr point : CXmlDocument::children(parent, "navpoint")) {
            CNavEntry entry;
            entry.depth = depth;
            // The label is the text of navLabel/text; when a navPoint has several content
            // elements, the last one gives the target.
            entry.label = CXmlDocument::text(CXmlDocument::find(CXmlDocument::find(point, "navlabel"), "text"));
            xmlNodePtr content = nullptr;
            for (xmlNodePtr child : CXmlDocument::children(point, "content"))
                content = child;
            if (splitReference(path, CXmlDocument::attribute(content, "src"), entry.path, entry.fragment))
                m_navigation.push_back(entry);
            walk(point, depth + 1);
        }
    };
    walk(CXmlDocument::find(ncx.root(), "navmap"), 1);
}
