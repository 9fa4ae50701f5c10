/*
 * Reads an EPUB's structure from its ZIP archive. read() runs readContainer(), readPackage() and
 * checkEncryption() in that order, stopping at the first failure with a message in `error`. It
 * then fills the navigation from an EPUB 3 navigation document or, failing that, a toc.ncx.
 * readContainer() sets m_packagePath, which readPackage() parses for title, language, authors,
 * cover, manifest, spine and guide landmarks, and checkEncryption() needs the filled manifest and
 * spine to judge whether encrypted entries hold the book's text.
 */
#include "bookimport/EpubPackage.h"

#include "bookimport/BookCredits.h"

#include "bookimport/XmlDocument.h"

#include <QCoreApplication>
#include <QSet>

#include <libxml/tree.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// These are fixed places in the archive: container.xml names the package document, and
// encryption.xml, when present, lists the encrypted entries.
const QString kContainer = u"META-INF/container.xml"_s;
const QString kEncryption = u"META-INF/encryption.xml"_s;

// Font obfuscation scrambles embedded fonts only; it is not copy protection.
bool isFontObfuscation(const QString& algorithm)
{
    // An entry encrypted with either of these two algorithms never causes a refusal in
    // checkEncryption().
    return algorithm == u"http://www.idpf.org/2008/embedding"_s || algorithm == u"http://ns.adobe.com/pdf/enc#RC"_s;
}

bool isContentType(const QString& mediaType)
{
    // These media types mark entries whose encryption would hide the book's text or structure:
    // XHTML and HTML documents, the NCX and the package document.
    return mediaType == u"application/xhtml+xml"_s || mediaType == u"text/html"_s
        || mediaType == u"application/x-dtbncx+xml"_s || mediaType == u"application/oebps-package+xml"_s;
}

} // namespace

bool EpubPackage::read(ZipArchive& archive, QString& error)
{
    // The order matters: readPackage() needs m_packagePath from readContainer(), and
    // checkEncryption() needs m_manifest and m_spine from readPackage().
    if (!readContainer(archive, error) || !readPackage(archive, error) || !checkEncryption(archive, error))
        return false;
    // EPUB 3 names a navigation document; EPUB 2 (and many EPUB 3) a toc.ncx.
    for (const Item& item : std::as_const(m_manifest)) {
        // Every manifest item with the "nav" property is read; one that cannot be read leaves
        // m_navigation as it was.
        if (item.properties.contains(u"nav"_s))
            readNavDocument(archive, item.path);
    }
    // The NCX is tried only when no navigation document gave entries, and only the first NCX item
    // met in the manifest.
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

bool EpubPackage::readContainer(ZipArchive& archive, QString& error)
{
    // A "mimetype" entry without a container suggests a broken EPUB; a file with neither is some
    // other ZIP, and the message says so.
    if (!archive.contains(kContainer)) {
        error = archive.contains(u"mimetype"_s)
            ? tr("The EPUB book has no META-INF/container.xml, so its contents cannot be found.")
            : tr("The file is a ZIP archive but not an EPUB book (it has no META-INF/container.xml).");
        return false;
    }
    const std::optional<QByteArray> bytes = archive.read(kContainer, error);
    if (!bytes)
        return false;
    const XmlDocument container = XmlDocument::parseXml(*bytes);
    xmlNodePtr rootfiles = XmlDocument::find(container.root(), "rootfiles");
    // The first rootfile with a path and either no media type or the package media type wins;
    // later ones are ignored.
    for (xmlNodePtr rootfile : XmlDocument::children(rootfiles, "rootfile")) {
        const QString mediaType = XmlDocument::attribute(rootfile, "media-type");
        const QString path = XmlDocument::attribute(rootfile, "full-path");
        if (!path.isEmpty() && (mediaType.isEmpty() || mediaType == u"application/oebps-package+xml"_s)) {
            m_packagePath = path;
            break;
        }
    }
    if (m_packagePath.isEmpty()) {
        error = tr("The book's META-INF/container.xml is broken: it names no package document.");
        return false;
    }
    // A path that isSafeEntryName rejects is refused before anything is read from it.
    if (!ZipArchive::isSafeEntryName(m_packagePath)) {
        error = tr("The book's package document path leaves the archive; the file is refused.");
        return false;
    }
    if (!archive.contains(m_packagePath)) {
        error = tr("The book's package document \"%1\" is missing.").arg(m_packagePath);
        return false;
    }
    return true;
}

bool EpubPackage::readPackage(ZipArchive& archive, QString& error)
{
    const std::optional<QByteArray> bytes = archive.read(m_packagePath, error);
    if (!bytes)
        return false;
    const XmlDocument package = XmlDocument::parseXml(*bytes);
    xmlNodePtr root = package.root();
    // Anything other than a <package> root is reported as broken, including a parse failure that
    // leaves no root.
    if (!root || XmlDocument::name(root) != u"package"_s) {
        error = tr("The book's package document \"%1\" is broken and cannot be read.").arg(m_packagePath);
        return false;
    }
    // Example: version "3.0" or "3.1" gives 3; "2.0", any other value or none gives 2.
    m_version = XmlDocument::attribute(root, "version").startsWith(u'3') ? 3 : 2;

    xmlNodePtr metadata = XmlDocument::find(root, "metadata");
    QStringList authors;
    QStringList namedAuthors;
    QString coverId;
    // Only the first title and language count. Every creator is kept, with those whose opf:role is
    // "aut" kept apart as well; when any creator has that role only those are named, otherwise all
    // creators, minus empty names.
    for (xmlNodePtr node : XmlDocument::children(metadata)) {
        const QString name = XmlDocument::name(node);
        if (name == u"title"_s && m_title.isEmpty())
            m_title = XmlDocument::text(node);
        else if (name == u"language"_s && m_language.isEmpty())
            m_language = XmlDocument::text(node);
        else if (name == u"creator"_s) {
            authors.append(XmlDocument::text(node));
            if (XmlDocument::attribute(node, "role", "opf") == u"aut"_s)
                namedAuthors.append(XmlDocument::text(node));
        } else if (name == u"meta"_s && XmlDocument::attribute(node, "name") == u"cover"_s)
            coverId = XmlDocument::attribute(node, "content");
    }
    authors.removeAll(QString());
    // Catalogue forms ("Austen, Jane, 1775-1817") become the names one says.
    m_author = BookCredits::personNames(namedAuthors.isEmpty() ? authors : namedAuthors);

    // A manifest href that ZipArchive::resolve rejects refuses the whole book. Items are stored by
    // id, so a repeated id keeps the later item.
    for (xmlNodePtr node : XmlDocument::children(XmlDocument::find(root, "manifest"), "item")) {
        const std::optional<QString> path = ZipArchive::resolve(m_packagePath, XmlDocument::attribute(node, "href"));
        if (!path) {
            error = tr("The package document points outside the book (\"%1\"); the file is refused.")
                        .arg(XmlDocument::attribute(node, "href"));
            return false;
        }
        Item item {*path, XmlDocument::attribute(node, "media-type"),
            XmlDocument::attribute(node, "properties").split(u' ', Qt::SkipEmptyParts)};
        // The first item with the EPUB 3 "cover-image" property is the cover; the EPUB 2 <meta
        // name="cover" content="id"> is used only when no item has that property.
        if (item.properties.contains(u"cover-image"_s) && m_coverPath.isEmpty()) {
            m_coverPath = item.path;
            m_coverMediaType = item.mediaType;
        }
        m_manifest.insert(XmlDocument::attribute(node, "id"), item);
    }
    if (m_coverPath.isEmpty() && m_manifest.contains(coverId)) {
        m_coverPath = m_manifest.value(coverId).path;
        m_coverMediaType = m_manifest.value(coverId).mediaType;
    }

    // A spine entry whose idref names no manifest item is skipped. Only linear="no" marks an entry
    // non-linear, and a missing or other value counts as linear; the nav flag tells a navigation
    // document listed in the spine apart.
    for (xmlNodePtr node : XmlDocument::children(XmlDocument::find(root, "spine"), "itemref")) {
        const auto item = m_manifest.constFind(XmlDocument::attribute(node, "idref"));
        if (item == m_manifest.constEnd())
            continue;
        m_spine.push_back(SpineItem {item->path, item->mediaType, XmlDocument::attribute(node, "linear") != u"no"_s,
            item->properties.contains(u"nav"_s)});
    }
    // A spine left empty fails the read, even when it listed idrefs that all missed.
    if (m_spine.empty()) {
        error = tr("The book's package document lists no documents to read.");
        return false;
    }

    // The EPUB 2 guide marks title pages, contents, copyright pages ...
    for (xmlNodePtr node : XmlDocument::children(XmlDocument::find(root, "guide"), "reference")) {
        // Guide types are lowercased and gathered per resolved path; a reference whose href
        // doesn't resolve is dropped silently, unlike a manifest item.
        if (const std::optional<QString> path
            = ZipArchive::resolve(m_packagePath, XmlDocument::attribute(node, "href")))
            m_landmarks[*path].append(XmlDocument::attribute(node, "type").toLower());
    }
    return true;
}

bool EpubPackage::checkEncryption(ZipArchive& archive, QString& error)
{
    // A book without encryption.xml is taken as unencrypted.
    if (!archive.contains(kEncryption))
        return true;
    const std::optional<QByteArray> bytes = archive.read(kEncryption, error);
    if (!bytes)
        return false;
    const XmlDocument encryption = XmlDocument::parseXml(*bytes);
    // An unparsable list is refused, since it can't be told whether the text is encrypted.
    if (encryption.isNull()) {
        error = tr("The book's list of encrypted files is damaged; the book may be copy-protected and is not read.");
        return false;
    }
    // Example: a spine document OEBPS/ch1.xhtml is a content path through both the manifest and
    // the spine. An encrypted OEBPS/font.otf with a non-font algorithm is not, and does not stop
    // the import.
    QSet<QString> contentPaths {m_packagePath};
    for (const Item& item : std::as_const(m_manifest)) {
        if (isContentType(item.mediaType))
            contentPaths.insert(item.path);
    }
    for (const SpineItem& item : m_spine)
        contentPaths.insert(item.path);
    for (xmlNodePtr data : XmlDocument::children(encryption.root(), "encrypteddata")) {
        xmlNodePtr method = XmlDocument::find(data, "encryptionmethod");
        xmlNodePtr reference = XmlDocument::find(data, "cipherreference");
        const QString algorithm = XmlDocument::attribute(method, "algorithm");
        const std::optional<QString> path = ZipArchive::resolve(QString(), XmlDocument::attribute(reference, "uri"));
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
    // A reference that resolve() rejects returns false and leaves path and fragment unassigned.
    // Example: href "ch2.xhtml#sec3" gives the resolved archive path and fragment "sec3", and an
    // href without "#" gives an empty fragment; section(u'#', 1) keeps everything after the first
    // "#".
    const std::optional<QString> resolved = ZipArchive::resolve(from, href);
    if (!resolved)
        return false;
    path = *resolved;
    fragment = href.contains(u'#') ? href.section(u'#', 1) : QString();
    return true;
}

} // namespace

void EpubPackage::readNavDocument(ZipArchive& archive, const QString& path)
{
    // A navigation document that cannot be read is skipped without any error.
    QString ignored;
    const std::optional<QByteArray> bytes = archive.read(path, ignored);
    if (!bytes)
        return; // the NCX (if any) stands in
    const XmlDocument nav = XmlDocument::parseXhtml(*bytes);

    // <ol><li><a href>label</a><ol>...</ol></li></ol>, at any depth.
    std::function<void(xmlNodePtr, int, std::vector<NavEntry>&)> walkList
        = [&](xmlNodePtr list, int depth, std::vector<NavEntry>& out) {
              // Each <li> may give an entry from its <a> and a nested list one level deeper. A
              // <span> label without a link gives no entry, though its nested list is still
              // walked, and a link that leaves the archive is dropped.
              for (xmlNodePtr item : XmlDocument::children(list, "li")) {
                  for (xmlNodePtr child : XmlDocument::children(item)) {
                      const QString name = XmlDocument::name(child);
                      NavEntry entry;
                      entry.depth = depth;
                      entry.label = XmlDocument::text(child);
                      if (name == u"a"_s
                          && splitReference(path, XmlDocument::attribute(child, "href"), entry.path, entry.fragment))
                          out.push_back(entry);
                      else if (name == u"ol"_s || name == u"ul"_s)
                          walkList(child, depth + 1, out);
                  }
              }
          };

    std::vector<xmlNodePtr> navs;
    // Collects <nav> elements at any depth, without looking inside a <nav> for more.
    std::function<void(xmlNodePtr)> collect = [&](xmlNodePtr node) {
        for (xmlNodePtr child : XmlDocument::children(node)) {
            if (XmlDocument::name(child) == u"nav"_s)
                navs.push_back(child);
            else
                collect(child);
        }
    };
    collect(nav.root());

    std::vector<NavEntry> toc;
    std::vector<NavEntry> untyped;
    // The first nav typed "toc" that has entries supplies the table of contents, and a landmarks
    // nav adds each link's types to m_landmarks under its target. The first nav with no type is
    // kept as a fallback, and any other nav is passed over.
    for (xmlNodePtr element : navs) {
        const QStringList types = XmlDocument::semanticTypes(element);
        std::vector<NavEntry> entries;
        for (xmlNodePtr list : XmlDocument::children(element)) {
            const QString name = XmlDocument::name(list);
            if (name == u"ol"_s || name == u"ul"_s)
                walkList(list, 1, entries);
        }
        if (types.contains(u"toc"_s) && toc.empty())
            toc = entries;
        else if (types.contains(u"landmarks"_s)) {
            // Each landmark link carries its type on the <a>.
            std::function<void(xmlNodePtr)> marks = [&](xmlNodePtr node) {
                for (xmlNodePtr child : XmlDocument::children(node)) {
                    QString target;
                    QString fragment;
                    if (XmlDocument::name(child) == u"a"_s
                        && splitReference(path, XmlDocument::attribute(child, "href"), target, fragment))
                        m_landmarks[target] += XmlDocument::semanticTypes(child);
                    else
                        marks(child);
                }
            };
            marks(element);
        } else if (untyped.empty() && types.isEmpty())
            untyped = entries;
    }
    // Without a toc nav the untyped one is used; with neither, m_navigation stays empty and read()
    // turns to the NCX.
    m_navigation = toc.empty() ? untyped : toc;
}

void EpubPackage::readNcx(ZipArchive& archive, const QString& path)
{
    QString ignored;
    const std::optional<QByteArray> bytes = archive.read(path, ignored);
    if (!bytes)
        return;
    const XmlDocument ncx = XmlDocument::parseXml(*bytes);
    // Each navPoint's label comes from navLabel/text, and when it has several <content> children
    // the last one's src counts. A navPoint whose src doesn't resolve gives no entry, but its
    // nested navPoints are still walked one level deeper. Entries are appended in document order,
    // with the top level at depth 1.
    std::function<void(xmlNodePtr, int)> walk = [&](xmlNodePtr parent, int depth) {
        for (xmlNodePtr point : XmlDocument::children(parent, "navpoint")) {
            NavEntry entry;
            entry.depth = depth;
            entry.label = XmlDocument::text(XmlDocument::find(XmlDocument::find(point, "navlabel"), "text"));
            xmlNodePtr content = nullptr;
            for (xmlNodePtr child : XmlDocument::children(point, "content"))
                content = child;
            if (splitReference(path, XmlDocument::attribute(content, "src"), entry.path, entry.fragment))
                m_navigation.push_back(entry);
            walk(point, depth + 1);
        }
    };
    walk(XmlDocument::find(ncx.root(), "navmap"), 1);
}
