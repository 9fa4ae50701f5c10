/*
 * Builds an EPUB 3 read-along book from chapters whose audio and word timings already exist.
 * ReadAlongExporter::exportBook drives a ReadAlongRun through four phases in a fixed order: check
 * validates the input and names each chapter's files, prepareAudio encodes non-MP3 audio and
 * measures every duration, writePages renders each chapter's XHTML page and SMIL overlay into a
 * temporary folder, and writePackage zips those files with the package, navigation, style and
 * cover documents. Each phase can stop the run with a ReadAlongResult. The phases share the run's
 * chapter entries and voices, and progress is reported as a single rising percentage across all of
 * them.
 */
#include "export/ReadAlongExporter.h"

#include "audio/ToolOutputFile.h"
#include "export/AudiobookExporter.h"
#include "export/ZipWriter.h"
#include "library/Book.h"
#include "render/RenderFingerprint.h"
#include "render/WordTimings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamWriter>

#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using Outcome = ReadAlongResult::Outcome;

const QString kOpsNamespace = u"http://www.idpf.org/2007/ops"_s;
const QString kFolder = u"OEBPS/"_s;
const QString kStyleName = u"style.css"_s;
const QString kNavName = u"nav.xhtml"_s;
const QString kCoverPageName = u"cover.xhtml"_s;
// Progress by phase: the audio, the pages, the package.
constexpr int kAudioPercent = 80;
// Progress ranges: audio work covers 0 to 80, writing pages covers 80 to 85, and zipping covers 85
// to 99. 100 is reported only after the package is committed.
constexpr int kPagesPercent = 85;

// One chapter as it goes into the package.
struct ChapterEntry
{
    QString title;
    QString page; // "chapter01.xhtml"
    QString overlay; // "chapter01.smil"; empty when nothing is lit
    QString audioName; // "audio/chapter01.mp3"
    // The manifest media type: "audio/mpeg" for MP3, otherwise "audio/mp4".
    QString audioType;
    // Starts as the chapter's own audio file. prepareAudio replaces it with the encoded file for
    // any chapter that is not MP3.
    QString audioSource; // the file on disk
    // Set by prepareAudio, either from the encoded sample count or from a probe of the MP3 file.
    qint64 durationMs = 0;
};

// An empty file means there is no usable cover, and every cover item, page and landmark is then
// left out.
struct Cover
{
    QString file;
    QString name; // "cover.jpg"
    QString type;
};

// language is the tag written into every page and the package. narrators are the distinct voice
// names in the order the chapters first use them.
struct BookVoices
{
    QString language;
    QStringList narrators;
};

// Builds a result that ends the run. The message may be empty, as it is for cancellation.
ReadAlongResult failed(Outcome outcome, const QString& message)
{
    ReadAlongResult result;
    result.outcome = outcome;
    result.message = message;
    return result;
}

// Only the suffix is checked, case-insensitively: "x.MP3" counts as MP3. Any other suffix means
// the audio goes in as AAC in an ".m4a" file.
bool isMp3(const QString& audioFile)
{
    return QFileInfo(audioFile).suffix().compare(u"mp3"_s, Qt::CaseInsensitive) == 0;
}

// The picture's type from its first bytes; empty for what a book cannot carry.
Cover coverOf(const QString& image)
{
    // Reads only the first 8 bytes, enough for the PNG signature. An empty path, an unopenable
    // file or any other format yields an empty Cover, which check reports as a failure when a
    // cover was asked for.
    QFile file(image);
    if (image.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return {image, u"cover.jpg"_s, u"image/jpeg"_s};
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return {image, u"cover.png"_s, u"image/png"_s};
    return {};
}

// Writes the shared XHTML head (charset, title and the style sheet link) and leaves the body
// element open. Callers add their content and rely on writeEndDocument to close body and html.
void startXhtml(QXmlStreamWriter& xml, const QString& language, const QString& title)
{
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE html>"_s);
    xml.writeStartElement(u"html"_s);
    xml.writeDefaultNamespace(u"http://www.w3.org/1999/xhtml"_s);
    xml.writeNamespace(kOpsNamespace, u"epub"_s);
    xml.writeAttribute(u"xml:lang"_s, language);
    xml.writeAttribute(u"lang"_s, language);
    xml.writeStartElement(u"head"_s);
    xml.writeStartElement(u"meta"_s);
    xml.writeAttribute(u"charset"_s, u"utf-8"_s);
    xml.writeEndElement();
    xml.writeTextElement(u"title"_s, ReadAlongChapter::xmlSafe(title));
    xml.writeStartElement(u"link"_s);
    xml.writeAttribute(u"rel"_s, u"stylesheet"_s);
    xml.writeAttribute(u"type"_s, u"text/css"_s);
    xml.writeAttribute(u"href"_s, kStyleName);
    xml.writeEndElement();
    xml.writeEndElement(); // head
    xml.writeStartElement(u"body"_s);
}

// The table of contents lists the cover page first when there is one, then each chapter's page
// under its title. The cover also gets a hidden landmarks nav so reading systems can find it.
QByteArray navDocument(
    const QString& language, const QString& title, const std::vector<ChapterEntry>& chapters, const Cover& cover)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startXhtml(xml, language, title);
    xml.writeStartElement(u"nav"_s);
    xml.writeAttribute(u"epub:type"_s, u"toc"_s);
    xml.writeAttribute(u"id"_s, u"toc"_s);
    xml.writeTextElement(u"h1"_s, ReadAlongExporter::tr("Contents"));
    xml.writeStartElement(u"ol"_s);
    const auto entry = [&xml](const QString& href, const QString& text) {
        xml.writeStartElement(u"li"_s);
        xml.writeStartElement(u"a"_s);
        xml.writeAttribute(u"href"_s, href);
        xml.writeCharacters(text);
        xml.writeEndElement();
        xml.writeEndElement();
    };
    if (!cover.file.isEmpty())
        entry(kCoverPageName, ReadAlongExporter::tr("Cover"));
    for (const ChapterEntry& chapter : chapters)
        entry(chapter.page, chapter.title);
    xml.writeEndElement(); // ol
    xml.writeEndElement(); // nav
    if (!cover.file.isEmpty()) {
        xml.writeStartElement(u"nav"_s);
        xml.writeAttribute(u"epub:type"_s, u"landmarks"_s);
        xml.writeAttribute(u"hidden"_s, u"hidden"_s);
        xml.writeStartElement(u"ol"_s);
        xml.writeStartElement(u"li"_s);
        xml.writeStartElement(u"a"_s);
        xml.writeAttribute(u"epub:type"_s, u"cover"_s);
        xml.writeAttribute(u"href"_s, kCoverPageName);
        xml.writeCharacters(ReadAlongExporter::tr("Cover"));
        xml.writeEndElement(); // a
        xml.writeEndElement(); // li
        xml.writeEndElement(); // ol
        xml.writeEndElement(); // nav
    }
    xml.writeEndDocument();
    return bytes;
}

// The section and img elements are never explicitly ended, so writeEndDocument closes them along
// with body and html.
QByteArray coverPage(const QString& language, const QString& title, const Cover& cover)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startXhtml(xml, language, title);
    xml.writeStartElement(u"section"_s);
    xml.writeAttribute(u"epub:type"_s, u"cover"_s);
    xml.writeStartElement(u"img"_s);
    xml.writeAttribute(u"src"_s, cover.name);
    xml.writeAttribute(u"alt"_s, ReadAlongExporter::tr("Cover of %1").arg(ReadAlongChapter::xmlSafe(title)));
    xml.writeEndDocument();
    return bytes;
}

// The last rule's selector is "." followed by ReadAlongExporter::activeClass(). The same name goes
// into the package's media:active-class meta, so the highlight the overlays apply uses this
// colour.
QByteArray styleSheet()
{
    return "body { line-height: 1.5; }\n"
           "h1 { text-align: center; }\n"
           "img { max-width: 100%; }\n."
        + ReadAlongExporter::activeClass().toLatin1() + " { background-color: #ffe066; color: #000000; }\n";
}

// The rootfile path must match where writePackage stores the package document, kFolder +
// "content.opf".
QByteArray containerDocument()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
           "  <rootfiles>\n"
           "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
           "  </rootfiles>\n"
           "</container>\n";
}

// refines takes a bare id and prefixes it with '#'; an empty refines means the meta describes the
// whole book.
void writeMeta(QXmlStreamWriter& xml, const QString& property, const QString& value, const QString& refines = {})
{
    xml.writeStartElement(u"meta"_s);
    xml.writeAttribute(u"property"_s, property);
    if (!refines.isEmpty())
        xml.writeAttribute(u"refines"_s, u'#' + refines);
    xml.writeCharacters(value);
    xml.writeEndElement();
}

// properties and overlay are written only when non-empty, so one helper serves plain resources,
// the nav document and pages with media overlays.
void writeItem(QXmlStreamWriter& xml, const QString& id, const QString& href, const QString& type,
    const QString& properties = {}, const QString& overlay = {})
{
    xml.writeEmptyElement(u"item"_s);
    xml.writeAttribute(u"id"_s, id);
    xml.writeAttribute(u"href"_s, href);
    xml.writeAttribute(u"media-type"_s, type);
    if (!properties.isEmpty())
        xml.writeAttribute(u"properties"_s, properties);
    if (!overlay.isEmpty())
        xml.writeAttribute(u"media-overlay"_s, overlay);
}

// The identifier element's id "book-id" is what the package's unique-identifier attribute points
// to. When params.modified is invalid, the current UTC time is used instead.
void writeMetadata(QXmlStreamWriter& xml, const ReadAlongParams& params, const BookVoices& voices,
    const std::vector<ChapterEntry>& chapters)
{
    const QString dc = u"http://purl.org/dc/elements/1.1/"_s;
    xml.writeStartElement(u"metadata"_s);
    xml.writeNamespace(dc, u"dc"_s);
    xml.writeStartElement(dc, u"identifier"_s);
    xml.writeAttribute(u"id"_s, u"book-id"_s);
    xml.writeCharacters(params.identifier);
    xml.writeEndElement();
    xml.writeTextElement(dc, u"title"_s, ReadAlongChapter::xmlSafe(params.title));
    if (!params.author.trimmed().isEmpty())
        xml.writeTextElement(dc, u"creator"_s, ReadAlongChapter::xmlSafe(params.author));
    xml.writeTextElement(dc, u"language"_s, voices.language);
    const QDateTime modified = (params.modified.isValid() ? params.modified : QDateTime::currentDateTimeUtc());
    writeMeta(xml, u"dcterms:modified"_s, modified.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_s));
    // Only chapters that kept an overlay count. Each per-chapter duration refines "overlayN",
    // where N is the chapter's 1-based index, the same id packageDocument gives that overlay's
    // manifest item. The total is the sum of those durations.
    qint64 total = 0;
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].overlay.isEmpty())
            continue;
        writeMeta(xml, u"media:duration"_s, ReadAlongChapter::clock(chapters[i].durationMs), u"overlay%1"_s.arg(i + 1));
        total += chapters[i].durationMs;
    }
    writeMeta(xml, u"media:duration"_s, ReadAlongChapter::clock(total));
    writeMeta(xml, u"media:active-class"_s, ReadAlongExporter::activeClass());
    for (const QString& narrator : voices.narrators)
        writeMeta(xml, u"media:narrator"_s, ReadAlongChapter::xmlSafe(narrator));
    for (const char* mode : {"textual", "auditory"}) {
        writeMeta(xml, u"schema:accessMode"_s, QString::fromLatin1(mode));
        writeMeta(xml, u"schema:accessModeSufficient"_s, QString::fromLatin1(mode));
    }
    for (const char* feature : {"synchronizedAudioText", "structuralNavigation", "tableOfContents", "readingOrder"})
        writeMeta(xml, u"schema:accessibilityFeature"_s, QString::fromLatin1(feature));
    writeMeta(xml, u"schema:accessibilityHazard"_s, u"none"_s);
    writeMeta(xml, u"schema:accessibilitySummary"_s,
        ReadAlongExporter::tr("The full text of the book with its spoken audio; each %1 is highlighted while it is "
                              "heard.")
            .arg(params.sync == ReadAlongSync::Word ? ReadAlongExporter::tr("word")
                                                    : ReadAlongExporter::tr("sentence")));
    xml.writeEndElement(); // metadata
}

// Manifest and spine ids follow the chapter's 1-based index (chapter1, overlay1, audio1), while
// file names come from the zero-padded stems set in check. For example, the third chapter is item
// chapter3 with href chapter03.xhtml.
QByteArray packageDocument(const ReadAlongParams& params, const BookVoices& voices,
    const std::vector<ChapterEntry>& chapters, const Cover& cover)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"package"_s);
    xml.writeDefaultNamespace(u"http://www.idpf.org/2007/opf"_s);
    xml.writeAttribute(u"version"_s, u"3.0"_s);
    xml.writeAttribute(u"unique-identifier"_s, u"book-id"_s);
    xml.writeAttribute(u"xml:lang"_s, voices.language);
    writeMetadata(xml, params, voices, chapters);

    xml.writeStartElement(u"manifest"_s);
    writeItem(xml, u"nav"_s, kNavName, u"application/xhtml+xml"_s, u"nav"_s);
    writeItem(xml, u"style"_s, kStyleName, u"text/css"_s);
    if (!cover.file.isEmpty()) {
        writeItem(xml, u"cover-image"_s, cover.name, cover.type, u"cover-image"_s);
        writeItem(xml, u"cover"_s, kCoverPageName, u"application/xhtml+xml"_s);
    }
    for (size_t i = 0; i < chapters.size(); ++i) {
        const ChapterEntry& chapter = chapters[i];
        const QString overlayId = chapter.overlay.isEmpty() ? QString() : u"overlay%1"_s.arg(i + 1);
        writeItem(xml, u"chapter%1"_s.arg(i + 1), chapter.page, u"application/xhtml+xml"_s, {}, overlayId);
        if (!overlayId.isEmpty())
            writeItem(xml, overlayId, chapter.overlay, u"application/smil+xml"_s);
        // Audio only a media overlay plays would be a resource nothing refers to.
        if (!overlayId.isEmpty())
            writeItem(xml, u"audio%1"_s.arg(i + 1), chapter.audioName, chapter.audioType);
    }
    xml.writeEndElement(); // manifest

    xml.writeStartElement(u"spine"_s);
    if (!cover.file.isEmpty()) {
        xml.writeEmptyElement(u"itemref"_s);
        xml.writeAttribute(u"idref"_s, u"cover"_s);
    }
    for (size_t i = 0; i < chapters.size(); ++i) {
        xml.writeEmptyElement(u"itemref"_s);
        xml.writeAttribute(u"idref"_s, u"chapter%1"_s.arg(i + 1));
    }
    // Closes the open spine and package elements as well as the document.
    xml.writeEndDocument();
    return bytes;
}

} // namespace

// Audio must be made again when the chapter's render fingerprint is stale or its word timings
// cannot be read, since both are needed for the overlay.
bool ReadAlongExporter::needsAudio(const Chapter& chapter, const PronunciationRules& rules)
{
    return !RenderFingerprint::isUpToDate(chapter, rules) || !WordTimings::read(chapter.ch_output_file);
}

// Clears the output first and stops at the first chapter whose render settings cannot be read. In
// that case the vector holds only the chapters before it, and error, if given, names the failing
// one.
bool ReadAlongExporter::chaptersOf(const Book& book, std::vector<ReadAlongBookChapter>& chapters, QString* error)
{
    chapters.clear();
    for (const Chapter& chapter : book.chapters) {
        RenderSettings settings;
        if (!RenderFingerprint::settingsFor(chapter, settings)) {
            if (error)
                *error = tr("The text of chapter \"%1\" cannot be read.").arg(chapter.ch_title);
            return false;
        }
        chapters.push_back({chapter.ch_title, settings.text, chapter.ch_output_file});
    }
    return true;
}

// Fills only what the book and the audiobook settings provide. The cover, output file, sync mode,
// jobs and stop token keep their defaults for the caller to set.
std::optional<ReadAlongParams> ReadAlongExporter::paramsFor(const Book& book, QString* error)
{
    ReadAlongParams params;
    if (!chaptersOf(book, params.chapters, error))
        return std::nullopt;
    params.title = book.bk_title;
    params.author = book.bk_author;
    params.identifier = identifierFor(book.bk_title, book.bk_author);
    params.ffmpeg = AudiobookExporter::ffmpegProgram();
    params.ffprobe = AudiobookExporter::ffprobeProgram();
    params.bitrate = AudiobookExporter::bitrateSetting();
    return params;
}

// A name-based (version 5) UUID over the trimmed title and author joined by a newline. The same
// title and author therefore give the same identifier on every export, and changing either one
// gives a new identifier.
QString ReadAlongExporter::identifierFor(const QString& title, const QString& author)
{
    // Our own namespace for books' identifiers.
    static const QUuid kNamespace(u"6f1d7c2e-52a4-4f0b-9d8e-3a7c1b5e9f20"_s);
    const QString name = title.trimmed() + u'\n' + author.trimmed();
    return u"urn:uuid:"_s + QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

// Underscores become hyphens, so "en_US" gives "en-US". Anything that does not look like a 2 to 3
// letter primary tag followed by hyphenated subtags, such as "english", gives "und".
QString ReadAlongExporter::languageTag(const QString& voiceLanguage)
{
    static const QRegularExpression tag(u"^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"_s);
    QString language = voiceLanguage.trimmed();
    language.replace(u'_', u'-');
    return tag.match(language).hasMatch() ? language : u"und"_s;
}

namespace {

// One export's run, phase by phase.
class ReadAlongRun final
{
public:
    // Only references are kept, so params and progress must outlive the run, as they do inside
    // exportBook.
    ReadAlongRun(const ReadAlongParams& params, const ReadAlongExporter::Progress& progress)
        : m_params(params)
        , m_progress(progress)
    {
    }
    Q_DISABLE_COPY_MOVE(ReadAlongRun)

    std::optional<ReadAlongResult> check();
    std::optional<ReadAlongResult> prepareAudio(const QString& workFolder);
    std::optional<ReadAlongResult> writePages(const QString& workFolder);
    ReadAlongResult writePackage(const QString& workFolder);

private:
    // Under the lock, progress only ever rises: repeated or lower values are dropped. Nothing is
    // reported once a stop has been requested.
    void report(int percent)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_progress || m_params.stop.stop_requested() || percent <= m_last)
            return;
        m_last = percent;
        m_progress(percent);
    }
    std::optional<ReadAlongResult> cancelled() const
    {
        if (m_params.stop.stop_requested())
            return failed(Outcome::Cancelled, {});
        return std::nullopt;
    }

    // m_chapters is index-aligned with m_params.chapters. writePages relies on this to pair each
    // entry with its source chapter.
    const ReadAlongParams& m_params;
    const ReadAlongExporter::Progress& m_progress;
    std::mutex m_mutex;
    int m_last = -1;
    BookVoices m_voices;
    std::vector<ChapterEntry> m_chapters;
    int m_encoded = 0;
};

// Every chapter must have an existing audio file and readable word timings. The first failure ends
// the check, and m_chapters is then only partly filled.
std::optional<ReadAlongResult> ReadAlongRun::check()
{
    if (m_params.chapters.empty())
        return failed(Outcome::Failed, ReadAlongExporter::tr("The book has no chapters."));
    if (!m_params.coverImage.isEmpty() && coverOf(m_params.coverImage).file.isEmpty())
        return failed(Outcome::Failed,
            ReadAlongExporter::tr("The cover picture %1 cannot be read as JPEG or PNG.")
                .arg(QDir::toNativeSeparators(m_params.coverImage)));
    // Stems are zero-padded to at least two digits, or to the digit count of the chapter count if
    // that is larger. 9 chapters give chapter01 to chapter09, and 120 chapters give chapter001 to
    // chapter120.
    const int width = std::max(2, int(QString::number(m_params.chapters.size()).size()));
    for (size_t i = 0; i < m_params.chapters.size(); ++i) {
        const ReadAlongBookChapter& chapter = m_params.chapters[i];
        if (!QFileInfo(chapter.audioFile).isFile())
            return failed(Outcome::Failed,
                ReadAlongExporter::tr("The audio file %1 of chapter \"%2\" does not exist.")
                    .arg(QDir::toNativeSeparators(chapter.audioFile), chapter.title));
        const std::optional<WordTimings> timings = WordTimings::read(chapter.audioFile);
        if (!timings)
            return failed(Outcome::Failed,
                ReadAlongExporter::tr("The times of the words of chapter \"%1\" are missing or older than its audio; "
                                      "create its audio again.")
                    .arg(chapter.title));
        // The first chapter whose timings carry a language decides the book's language. If none
        // do, the language falls back to "und" after the loop.
        if (m_voices.language.isEmpty() && !timings->language.isEmpty())
            m_voices.language = ReadAlongExporter::languageTag(timings->language);
        if (!timings->voice.isEmpty() && !m_voices.narrators.contains(timings->voice))
            m_voices.narrators << timings->voice;
        ChapterEntry entry;
        const QString stem = u"chapter%1"_s.arg(i + 1, width, 10, QChar(u'0'));
        // A blank title becomes a numbered "Chapter N".
        entry.title = chapter.title.trimmed().isEmpty() ? ReadAlongExporter::tr("Chapter %1").arg(i + 1)
                                                        : ReadAlongChapter::xmlSafe(chapter.title);
        entry.page = stem + u".xhtml"_s;
        // Every chapter starts with an overlay name. writePages clears it when the chapter has
        // nothing to light.
        entry.overlay = stem + u".smil"_s;
        // The audio name inside the book keeps the MP3 suffix, or ".m4a" for audio that
        // prepareAudio encodes.
        entry.audioName = u"audio/"_s + stem + (isMp3(chapter.audioFile) ? u".mp3"_s : u".m4a"_s);
        entry.audioType = isMp3(chapter.audioFile) ? u"audio/mpeg"_s : u"audio/mp4"_s;
        entry.audioSource = QFileInfo(chapter.audioFile).absoluteFilePath();
        m_chapters.push_back(entry);
    }
    if (m_voices.language.isEmpty())
        m_voices.language = u"und"_s;
    return cancelled();
}

// MP3 chapters go in as they are; the others in their AAC encoding.
std::optional<ReadAlongResult> ReadAlongRun::prepareAudio(const QString& workFolder)
{
    // Only non-MP3 chapters are sent to the encoder. encodedChapters records each one's index in
    // m_chapters so the results can be mapped back.
    AudiobookParams encode;
    std::vector<size_t> encodedChapters;
    for (size_t i = 0; i < m_chapters.size(); ++i) {
        if (!isMp3(m_chapters[i].audioSource)) {
            encode.chapters.push_back({m_chapters[i].title, m_chapters[i].audioSource});
            encodedChapters.push_back(i);
        }
    }
    if (!encode.chapters.empty()) {
        encode.ffmpeg = m_params.ffmpeg;
        encode.ffprobe = m_params.ffprobe;
        encode.jobs = m_params.jobs;
        encode.bitrate = m_params.bitrate;
        encode.stop = m_params.stop;
        std::vector<AudiobookExporter::EncodedChapter> encoded;
        // The encoder's progress, which runs up to kEncodedPercent, is scaled into the 0 to 80
        // audio range.
        const AudiobookResult made = AudiobookExporter::encodeChapters(encode, workFolder, encoded,
            [this](int percent) { report(percent * kAudioPercent / AudiobookExporter::kEncodedPercent); });
        switch (made.outcome) {
        case AudiobookResult::Outcome::Exported:
            break;
        case AudiobookResult::Outcome::Cancelled:
            return failed(Outcome::Cancelled, {});
        case AudiobookResult::Outcome::ToolMissing:
            return failed(Outcome::ToolMissing, made.message);
        case AudiobookResult::Outcome::Failed:
            return failed(Outcome::Failed, made.message);
        }
        m_encoded = made.encoded;
        // encoded[k] is taken to belong to the k-th chapter sent for encoding. For example, 441000
        // samples at 44100 Hz give a duration of 10000 ms.
        for (size_t k = 0; k < encodedChapters.size(); ++k) {
            ChapterEntry& entry = m_chapters[encodedChapters[k]];
            entry.audioSource = encoded[k].file;
            entry.durationMs = std::llround(double(encoded[k].samples) * 1000.0 / encoded[k].sampleRate);
        }
    }
    // MP3 chapters were not encoded, so their duration comes from probing the file. A probe
    // duration below zero means the probe failed. It counts as ToolMissing only when the error
    // text equals the tool-missing message for ffprobe.
    for (ChapterEntry& entry : m_chapters) {
        if (!isMp3(entry.audioName))
            continue;
        QString error;
        const AudiobookExporter::Probe probed = AudiobookExporter::probe(m_params.ffprobe, entry.audioSource, &error);
        if (probed.duration < 0) {
            const bool missing = error == AudiobookExporter::toolMissingMessage(m_params.ffprobe);
            return failed(missing ? Outcome::ToolMissing : Outcome::Failed, error);
        }
        entry.durationMs = std::llround(probed.duration * 1000.0);
        if (const std::optional<ReadAlongResult> stop = cancelled())
            return stop;
    }
    // Reports the end of the audio phase even when nothing was encoded.
    report(kAudioPercent);
    return cancelled();
}

// Each chapter's page and overlay go into the work folder, so that memory
// holds one chapter at a time.
std::optional<ReadAlongResult> ReadAlongRun::writePages(const QString& workFolder)
{
    const QDir work(workFolder);
    for (size_t i = 0; i < m_chapters.size(); ++i) {
        ChapterEntry& entry = m_chapters[i];
        const ReadAlongBookChapter& chapter = m_params.chapters[i];
        // The timings are read again rather than kept from check, so only one chapter's words are
        // in memory at a time. If they cannot be read now, the export fails.
        std::optional<WordTimings> timings = WordTimings::read(chapter.audioFile);
        if (!timings)
            return failed(Outcome::Failed,
                ReadAlongExporter::tr("The times of the words of chapter \"%1\" changed during the export.")
                    .arg(chapter.title));
        const ReadAlongChapter page({chapter.title, chapter.text, m_voices.language, std::move(timings->words),
            timings->sampleRate, entry.durationMs, entry.page, entry.audioName, kStyleName, m_params.sync});
        const QByteArray overlay = page.smil();
        // A chapter with nothing to light loses its overlay name. The manifest, the metadata
        // durations and the zip then skip both its overlay and its audio.
        if (overlay.isEmpty())
            entry.overlay.clear();
        // Writes the page and the overlay to the work folder, skipping the overlay when its name
        // was cleared. A short write or a failed flush fails the run.
        for (const auto& [name, content] : {std::pair {entry.page, page.xhtml()}, std::pair {entry.overlay, overlay}}) {
            if (name.isEmpty())
                continue;
            QFile file(work.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
                return failed(Outcome::Failed, ReadAlongExporter::tr("A temporary file could not be written."));
        }
        // Progress moves through 80 to 85 in proportion to the chapters done, using integer
        // division. With 4 chapters, the first one reports 80 + 5 * 1 / 4 = 81.
        report(kAudioPercent + int((kPagesPercent - kAudioPercent) * (i + 1) / m_chapters.size()));
        if (const std::optional<ReadAlongResult> stop = cancelled())
            return stop;
    }
    return std::nullopt;
}

ReadAlongResult ReadAlongRun::writePackage(const QString& workFolder)
{
    // The archive is written to output.path(). commit() is called only after the zip is finished
    // and only if it succeeded, to make it the target.
    const QString target = QDir::toNativeSeparators(m_params.outFile);
    // A killed export leaves its half-written package beside the target.
    ToolOutputFile::removeStale(m_params.outFile);
    ToolOutputFile output(m_params.outFile);
    if (!output.isValid())
        return failed(Outcome::Failed,
            ReadAlongExporter::tr("The folder %1 cannot be written.")
                .arg(QDir::toNativeSeparators(QFileInfo(output.target()).absolutePath())));
    const Cover cover = coverOf(m_params.coverImage);
    const QDir work(workFolder);
    using Compression = ZipWriter::Compression;
    ZipWriter zip(output.path());
    // Reading systems find the type in the first entry, stored as it is.
    bool added = zip.addData(u"mimetype"_s, "application/epub+zip", Compression::Store)
        && zip.addData(u"META-INF/container.xml"_s, containerDocument(), Compression::Deflate)
        && zip.addData(
            kFolder + u"content.opf"_s, packageDocument(m_params, m_voices, m_chapters, cover), Compression::Deflate)
        && zip.addData(
            kFolder + kNavName, navDocument(m_voices.language, m_params.title, m_chapters, cover), Compression::Deflate)
        && zip.addData(kFolder + kStyleName, styleSheet(), Compression::Deflate);
    // The cover image is stored as it is, and its page is added only when the earlier entries
    // succeeded.
    if (added && !cover.file.isEmpty())
        added = zip.addFile(kFolder + cover.name, cover.file, Compression::Store)
            && zip.addData(
                kFolder + kCoverPageName, coverPage(m_voices.language, m_params.title, cover), Compression::Deflate);
    // Once any addition fails, added stays false and the rest are skipped. Audio is stored, not
    // deflated, and is added only for chapters that kept an overlay, matching the manifest.
    for (const ChapterEntry& chapter : m_chapters) {
        added = added && zip.addFile(kFolder + chapter.page, work.filePath(chapter.page), Compression::Deflate);
        if (!chapter.overlay.isEmpty())
            added = added
                && zip.addFile(kFolder + chapter.overlay, work.filePath(chapter.overlay), Compression::Deflate)
                && zip.addFile(kFolder + chapter.audioName, chapter.audioSource, Compression::Store);
    }
    // finish maps its fraction done into 85 to 99, so half done reports 85 + int(14 * 0.5) = 92.
    const bool written = added
        && zip.finish(m_params.stop, [this](double done) { report(kPagesPercent + int((99 - kPagesPercent) * done)); });
    // A stop request takes precedence over a write failure, so a cancelled run is reported as
    // Cancelled and not as an error.
    if (m_params.stop.stop_requested())
        return failed(Outcome::Cancelled, {});
    if (!written)
        return failed(Outcome::Failed,
            ReadAlongExporter::tr("The read-along book %1 could not be written: %2").arg(target, zip.errorText()));
    if (!output.commit())
        return failed(Outcome::Failed, ReadAlongExporter::tr("File Write Error: Could not access %1").arg(target));
    ReadAlongResult result;
    result.outcome = Outcome::Exported;
    // The result's duration counts every chapter, including those without an overlay, unlike the
    // media:duration total in the package metadata.
    for (const ChapterEntry& chapter : m_chapters)
        result.durationMs += chapter.durationMs;
    result.encoded = m_encoded;
    report(100);
    return result;
}

} // namespace

// The phases must run in this order: check fills the chapter entries, prepareAudio sets their
// audio sources and durations, writePages writes files into the work folder, and writePackage
// reads them back. The temporary folder lives until this function returns, so it is still there
// when the package is built.
ReadAlongResult ReadAlongExporter::exportBook(const ReadAlongParams& params, const Progress& progress)
{
    ReadAlongRun run(params, progress);
    if (std::optional<ReadAlongResult> stopped = run.check())
        return *stopped;
    const QTemporaryDir workFolder(QDir::tempPath() + u"/quillomat-readalong-XXXXXX"_s);
    if (!workFolder.isValid())
        return failed(Outcome::Failed, tr("A temporary file could not be written."));
    if (std::optional<ReadAlongResult> stopped = run.prepareAudio(workFolder.path()))
        return *stopped;
    if (std::optional<ReadAlongResult> stopped = run.writePages(workFolder.path()))
        return *stopped;
    return run.writePackage(workFolder.path());
}
