/*
 * Turns a MOBI or AZW3 file into an EPUB held in memory and reads it with the EPUB reader. libmobi
 * loads the bytes through a memory stream. Encrypted and replica books are turned into error
 * codes, and the raw markup is parsed into HTML parts, an OPF package, an NCX and pictures. These
 * go into ZIP entries named like libmobi's links, after a mimetype entry and a container.xml that
 * points at content.opf. A book with a single HTML part has its contents page split off, and its
 * split level is raised to 1 unless the caller already set one.
 */
#include "bookimport/MobiReader.h"

#include "bookimport/EpubReader.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <mobi.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// These are the 8 bytes at offset 60 of the Palm database header, for example "BOOKMOBI".
constexpr qsizetype kTypeOffset = 60; // the Palm database's type and creator
// The cap counts the two fixed entries too; once it is reached, further parts are ignored.
constexpr qsizetype kMaxParts = 20000;

struct Entry
{
    QByteArray name;
    QByteArray data;
};

// The entries as an uncompressed ZIP archive in memory (libzip).
QByteArray zipOf(const std::vector<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    // The extra reference keeps the buffer source alive after zip_close, so the written archive
    // can be read back from it.
    zip_source_keep(buffer);
    // ZIP_TRUNCATE starts an empty archive on the empty buffer.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    QByteArray bytes;
    if (archive) {
        for (const Entry& entry : entries) {
            // With 0 as the free flag, libzip does not take the data over, so the entries' bytes
            // must stay alive until zip_close writes them. This is why the caller clears the
            // entries only after zipOf returns.
            zip_source_t* source
                = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            const zip_int64_t index
                = source ? zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // A part that cannot be added is skipped, and the other parts still go in.
            if (index < 0) {
                zip_source_free(source);
                continue;
            }
            // Every entry is stored uncompressed. This also leaves the mimetype entry, which comes
            // first, stored as EPUB expects.
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        // zip_close writes the archive into the buffer. If that fails, the archive is discarded
        // and an empty result is returned.
        if (zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_open(buffer) == 0) {
            // The size of the written archive is found by seeking to the end of the buffer and
            // back.
            zip_source_seek(buffer, 0, SEEK_END);
            const zip_int64_t size = zip_source_tell(buffer);
            zip_source_seek(buffer, 0, SEEK_SET);
            if (size > 0) {
                bytes.resize(qsizetype(size));
                // A short read clears the bytes, so the caller sees an empty result rather than a
                // truncated one.
                if (zip_source_read(buffer, bytes.data(), zip_uint64_t(size)) != size)
                    bytes.clear();
            }
            zip_source_close(buffer);
        }
    }
    // This releases the reference kept above, which frees the buffer.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

QByteArray bytesOf(const MOBIPart* part)
{
    return QByteArray(reinterpret_cast<const char*>(part->data), qsizetype(part->size));
}

// The names libmobi's rebuilt package and links use for its parts.
QByteArray partName(const char* stem, std::size_t uid, const char* extension)
{
    // The uid is padded to five digits, so stem "part", uid 7 and "html" give "part00007.html".
    return QByteArray(stem) + QByteArray::number(qulonglong(uid)).rightJustified(5, '0') + '.' + extension;
}

// The older layout names its contents page in a guide of its own and keeps it
// in the one part, after the book's last chapter. It becomes a part of its own
// (read as a contents list, left out), so the last chapter does not end with it.
void splitOffContents(std::vector<Entry>& entries, std::size_t partIndex, QByteArray& package)
{
    // The guide's toc reference with a "#anchor" href is matched case-insensitively, and only in
    // the text before "<body".
    static const QRegularExpression guide(
        u"<reference[^>]*type=\"toc\"[^>]*href=\"#([^\"]+)\""_s, QRegularExpression::CaseInsensitiveOption);
    QByteArray& html = entries[partIndex].data;
    const qsizetype bodyStart = html.indexOf("<body");
    if (bodyStart < 0)
        return;
    const QRegularExpressionMatch match = guide.match(QString::fromUtf8(html.left(bodyStart)));
    if (!match.hasMatch())
        return;
    // The anchor must be written exactly as `<a id="…"` after the body start; otherwise nothing
    // changes.
    const qsizetype at = html.indexOf("<a id=\"" + match.captured(1).toUtf8() + '"', bodyStart);
    if (at < 0)
        return;
    // Everything from the anchor to the end becomes contents.html, including the part's closing
    // tags. The book part is cut at the anchor and closed again with "</body></html>".
    const QByteArray contents = "<html><head><title>Contents</title></head><body>" + html.mid(at);
    html.truncate(at);
    html += "</body></html>";
    // The new item is added at the end of the manifest and spine, so the contents page comes last
    // in reading order.
    entries.push_back({"contents.html", contents});
    package.replace("</manifest>",
        "<item id=\"contents\" href=\"contents.html\" media-type=\"application/xhtml+xml\"/></manifest>");
    package.replace("</spine>", "<itemref idref=\"contents\"/></spine>");
}

// One deleter serves both libmobi types, so each unique_ptr frees its object with the matching
// libmobi call.
struct MobiFree
{
    void operator()(MOBIData* data) const { mobi_free(data); }
    void operator()(MOBIRawml* rawml) const { mobi_free_rawml(rawml); }
};

} // namespace

bool MobiReader::looksLikeMobi(const QByteArray& start)
{
    // Input shorter than 68 bytes gives a shorter type and so false.
    const QByteArray type = start.mid(kTypeOffset, 8);
    return type == "BOOKMOBI" || type == "TEXtREAd";
}

bool MobiReader::isMobiName(const QString& suffix)
{
    return suffix == u"mobi"_s || suffix == u"azw3"_s || suffix == u"azw"_s || suffix == u"prc"_s;
}

BookImportResult MobiReader::read(const QByteArray& bytes, const BookImportOptions& options)
{
    BookImportResult result;
    const std::unique_ptr<MOBIData, MobiFree> mobi(mobi_init());
    if (!mobi) {
        result.error = tr("Not enough memory to read the book.");
        return result;
    }
    // libmobi reads from a stream; this one is the bytes already read.
    QByteArray copy = bytes;
    FILE* stream = fmemopen(copy.data(), std::size_t(copy.size()), "rb");
    MOBI_RET loaded = stream ? mobi_load_file(mobi.get(), stream) : MOBI_ERROR;
    if (stream)
        std::fclose(stream);
    // Encrypted and replica books are mapped to error codes here, so that the one set of checks
    // below reports every failure.
    if (loaded == MOBI_SUCCESS && mobi_is_encrypted(mobi.get()))
        loaded = MOBI_FILE_ENCRYPTED;
    if (loaded == MOBI_SUCCESS && mobi_is_replica(mobi.get()))
        loaded = MOBI_FILE_UNSUPPORTED;
    const std::unique_ptr<MOBIRawml, MobiFree> rawml(loaded == MOBI_SUCCESS ? mobi_init_rawml(mobi.get()) : nullptr);
    if (loaded == MOBI_SUCCESS)
        loaded = rawml ? mobi_parse_rawml_opt(rawml.get(), mobi.get(), true, false, true) : MOBI_MALLOC_FAILED;
    if (loaded == MOBI_FILE_ENCRYPTED || loaded == MOBI_DRM_PIDINV || loaded == MOBI_DRM_KEYNOTFOUND
        || loaded == MOBI_DRM_UNSUPPORTED || loaded == MOBI_DRM_EXPIRED) {
        result.error = tr("The book is protected by DRM (copy protection), so its text cannot be read. Import a copy "
                          "of the book without DRM.");
        return result;
    }
    if (loaded == MOBI_FILE_UNSUPPORTED) {
        result.error = tr("This kind of Kindle book (a print replica or an unknown version) cannot be read.");
        return result;
    }
    if (loaded != MOBI_SUCCESS) {
        result.error = tr("The MOBI or AZW3 book is damaged or incomplete: its text cannot be read.");
        return result;
    }

    // mimetype comes first, as EPUB requires, followed by the container pointing at content.opf.
    // The first HTML part therefore lands at index 2.
    std::vector<Entry> entries {{"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
            "<?xml version=\"1.0\"?><container version=\"1.0\" "
            "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile full-path=\"content.opf\" "
            "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"}};
    int htmlParts = 0;
    for (const MOBIPart* part = rawml->markup; part && qsizetype(entries.size()) < kMaxParts; part = part->next) {
        if (part->type == T_HTML) {
            entries.push_back({partName("part", part->uid, "html"), bytesOf(part)});
            ++htmlParts;
        }
    }
    bool hasPackage = false;
    // The package gets the name that container.xml points at. NCX files and pictures keep
    // libmobi-style names, and every other resource type is skipped.
    for (const MOBIPart* part = rawml->resources; part && qsizetype(entries.size()) < kMaxParts; part = part->next) {
        if (part->type == T_OPF) {
            entries.push_back({"content.opf", bytesOf(part)});
            hasPackage = true;
        } else if (part->type == T_NCX) {
            entries.push_back({partName("resource", part->uid, "ncx"), bytesOf(part)});
        } else if (part->type == T_JPG || part->type == T_GIF || part->type == T_PNG || part->type == T_BMP) {
            // Pictures: the cover among them.
            entries.push_back(
                {partName("resource", part->uid, mobi_get_filemeta_by_type(part->type).extension), bytesOf(part)});
        }
    }
    if (htmlParts == 1) {
        auto package
            = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "content.opf"; });
        if (package != entries.end()) {
            // The package is copied because splitOffContents appends to entries, which can
            // invalidate the iterator.
            QByteArray opf = package->data;
            // Index 2 is the single HTML part, since markup parts are added before any resource.
            splitOffContents(entries, 2, opf);
            // push_back may have moved the entries: the package is found again.
            std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "content.opf"; })->data
                = opf;
        }
    }
    // The split above may run before this check, but its result is discarded here when there is no
    // package.
    if (htmlParts == 0 || !hasPackage) {
        result.error = tr("The MOBI or AZW3 book holds no text to read aloud.");
        return result;
    }
    const QByteArray epub = zipOf(entries);
    // The entries can go only now, since libzip read their bytes in place until the archive was
    // closed.
    entries.clear();
    BookImportOptions readOptions = options;
    // The older layout keeps the whole book in one part: its parts are its contents entries.
    if (htmlParts == 1 && readOptions.splitLevel == 0)
        readOptions.splitLevel = 1;
    result = EpubReader::read(epub, readOptions);
    if (result.ok())
        result.book.format = mobi_is_kf8(mobi.get()) ? u"AZW3"_s : u"MOBI"_s;
    return result;
}
