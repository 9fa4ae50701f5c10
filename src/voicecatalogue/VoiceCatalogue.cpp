/*
 * Turns a catalogue's JSON document into a list of voices sorted by key, with each entry checked
 * on its own. parse rejects the whole document only when it is too large or is not a JSON object.
 * Each member then goes through readEntry (key, text fields, language, speaker count, aliases) and
 * readFiles (paths resolved inside the catalogue's folder, unique names, sizes, MD5 digests, at
 * least one model, total size). A failure becomes one line in problems instead of stopping the
 * rest. m_folder is set before any entry is read, because readFiles resolves each path against it.
 */
#include "voicecatalogue/VoiceCatalogue.h"

#include "base/DisplayText.h"
#include "voicecatalogue/CatalogueAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The longest key, name or language field: keys become folder names.
constexpr qsizetype kMaxTextLength = 200;

// A text field of `object`: empty (and `ok` false) when present and not a
// string, or too long, or with control characters.
QString textField(const QJsonObject& object, const QString& name, bool* ok)
{
    const QJsonValue value = object.value(name);
    // A missing or null field is simply empty and leaves `ok` untouched.
    if (value.isUndefined() || value.isNull())
        return {};
    // `ok` is only ever set to false, so several calls can share one flag and any single failure
    // is remembered.
    if (!value.isString() || value.toString().size() > kMaxTextLength || DisplayText::hasControls(value.toString())) {
        *ok = false;
        return {};
    }
    return value.toString();
}

bool isLowerHex(const QString& text, qsizetype length)
{
    // Only lower-case digits pass; callers lower-case the text first.
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

} // namespace

bool VoiceCatalogue::isUsableKey(const QString& key)
{
    // ".hidden", "a/b" and " x" all fail: the last one because trimming changes it. A key that
    // passes can become a folder name in the voices folder.
    return !key.isEmpty() && key.size() <= kMaxTextLength && !key.startsWith(u'.') && !key.contains(u'/')
        && !key.contains(u'\\') && !DisplayText::hasControls(key) && key.trimmed() == key;
}

std::optional<VoiceCatalogue> VoiceCatalogue::parse(const QByteArray& document, const QUrl& address, QString* error)
{
    // The size is checked before any parsing.
    if (document.size() > kMaxDocumentBytes) {
        *error = tr("The voice catalogue %1 is larger than %2 MB.")
                     .arg(CatalogueAddress::shown(address))
                     .arg(kMaxDocumentBytes / (1024 * 1024));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        *error = tr("The voice catalogue %1 cannot be read: %2.")
                     .arg(CatalogueAddress::shown(address),
                         parseError.error != QJsonParseError::NoError
                             ? tr("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)
                             : tr("it is no JSON object of voices"));
        return std::nullopt;
    }
    VoiceCatalogue catalogue;
    catalogue.m_address = address;
    // Set before the loop: readFiles resolves every file path against this folder.
    catalogue.m_folder = CatalogueAddress::folderOf(address);
    const QJsonObject entries = json.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        QString problem;
        std::optional<CatalogueVoice> voice
            = it.value().isObject() ? catalogue.readEntry(it.key(), it.value().toObject(), &problem) : std::nullopt;
        if (!voice) {
            catalogue.m_problems << tr("The catalogue's voice \"%1\" is left out: %2.")
                                        .arg(DisplayText::clean(it.key().left(kMaxTextLength)),
                                            problem.isEmpty() ? tr("its entry is no JSON object") : problem);
            continue;
        }
        catalogue.m_voices.push_back(std::move(*voice));
    }
    // Sorting by QString's operator< gives UTF-16 code-unit order, which voices() and keys()
    // return.
    std::sort(catalogue.m_voices.begin(), catalogue.m_voices.end(),
        [](const CatalogueVoice& a, const CatalogueVoice& b) { return a.key < b.key; });
    return catalogue;
}

std::optional<CatalogueVoice> VoiceCatalogue::readEntry(
    const QString& key, const QJsonObject& entry, QString* error) const
{
    // The key is checked first, because it becomes a folder name.
    if (!isUsableKey(key)) {
        *error = tr("its key cannot be a folder name");
        return std::nullopt;
    }
    bool ok = true;
    CatalogueVoice voice;
    voice.key = key;
    const QString statedKey = textField(entry, u"key"_s, &ok);
    // A "key" inside the entry is optional, but when present it must equal the member's name.
    if (!statedKey.isEmpty() && statedKey != key) {
        *error = tr("its entry names another key, \"%1\"").arg(DisplayText::clean(statedKey));
        return std::nullopt;
    }
    // Name and quality may be empty; only a non-string value, too long a value or a control
    // character sets `ok` to false.
    voice.name = textField(entry, u"name"_s, &ok);
    voice.quality = textField(entry, u"quality"_s, &ok);
    const QJsonValue language = entry.value(u"language"_s);
    if (!language.isObject()) {
        *error = tr("it states no language");
        return std::nullopt;
    }
    const QJsonObject lang = language.toObject();
    voice.languageCode = textField(lang, u"code"_s, &ok);
    voice.languageFamily = textField(lang, u"family"_s, &ok);
    voice.languageRegion = textField(lang, u"region"_s, &ok);
    voice.languageNative = textField(lang, u"name_native"_s, &ok);
    voice.languageEnglish = textField(lang, u"name_english"_s, &ok);
    voice.countryEnglish = textField(lang, u"country_english"_s, &ok);
    // This test covers all eight text fields read above through the shared `ok`, and it requires a
    // language code.
    if (!ok || voice.languageCode.isEmpty()) {
        *error = tr("its name, quality or language is not plain text");
        return std::nullopt;
    }
    if (voice.languageFamily.isEmpty())
        voice.languageFamily = voice.languageCode.section(u'_', 0, 0);
    const QJsonValue speakers = entry.value(u"num_speakers"_s);
    if (!speakers.isUndefined()) {
        // A value that is not a number gives -1 here and is refused anyway. A count must be a
        // whole number from 1 to 100000, so 2.5 or 0 rejects the entry.
        const double count = speakers.toDouble(-1);
        if (!speakers.isDouble() || count < 1 || count > 100000 || std::floor(count) != count) {
            *error = tr("its number of speakers is not a count");
            return std::nullopt;
        }
        voice.speakers = int(count);
    }
    // A missing or non-array "aliases" yields an empty array. Aliases that are not usable keys are
    // dropped without failing the entry.
    for (const QJsonValue alias : entry.value(u"aliases"_s).toArray()) {
        if (alias.isString() && isUsableKey(alias.toString()))
            voice.aliases << alias.toString();
    }
    const QJsonValue files = entry.value(u"files"_s);
    // readFiles fills `error` itself; a "files" value that is not an object fails with whatever
    // `error` holds.
    if (!files.isObject() || !readFiles(files.toObject(), voice, error))
        return std::nullopt;
    return voice;
}

bool VoiceCatalogue::readFiles(const QJsonObject& files, CatalogueVoice& voice, QString* error) const
{
    // An entry must name from 1 to 16 files.
    if (files.isEmpty() || files.size() > kMaxFiles) {
        *error = files.isEmpty() ? tr("it names no files") : tr("it names more than %1 files").arg(kMaxFiles);
        return false;
    }
    QSet<QString> names;
    bool hasModel = false;
    for (auto it = files.begin(); it != files.end(); ++it) {
        CatalogueFile file;
        file.path = it.key();
        const QString shownPath = DisplayText::clean(file.path);
        QString reason;
        // resolve() refuses paths that would leave the catalogue's folder, and its reason becomes
        // the entry's problem.
        file.url = CatalogueAddress::resolve(m_folder, file.path, &reason);
        if (!file.url.isValid()) {
            *error = reason;
            return false;
        }
        // The decoded last part of the URL becomes the file's name: "en/en_US-x.onnx" gives
        // "en_US-x.onnx".
        file.fileName = file.url.fileName(QUrl::FullyDecoded);
        // All files land in one folder, so two paths in different subfolders that end in the same
        // name reject the entry.
        if (!isUsableKey(file.fileName) || names.contains(file.fileName)) {
            *error = tr("the file name \"%1\" is not usable or appears twice").arg(shownPath);
            return false;
        }
        names.insert(file.fileName);
        // A non-object value gives an empty object, whose missing size then rejects the entry.
        const QJsonObject facts = it.value().toObject();
        const QJsonValue size = facts.value(u"size_bytes"_s);
        const double bytes = size.toDouble(-1);
        // The size must be a whole, non-negative JSON number.
        if (!size.isDouble() || bytes < 0 || std::floor(bytes) != bytes) {
            *error = tr("the file \"%1\" states no size").arg(shownPath);
            return false;
        }
        if (bytes > double(kMaxFileBytes)) {
            *error = tr("the file \"%1\" would be larger than %2 MB").arg(shownPath).arg(kMaxFileBytes / (1024 * 1024));
            return false;
        }
        file.size = qint64(bytes);
        // The digest is lower-cased first, so an upper-case digest in the catalogue is accepted.
        const QString md5 = facts.value(u"md5_digest"_s).toString().toLower();
        if (!isLowerHex(md5, 32)) {
            *error = tr("the file \"%1\" states no MD5 checksum").arg(shownPath);
            return false;
        }
        file.md5 = md5.toLatin1();
        // Only the file name's extension is looked at, in any case.
        hasModel = hasModel || file.fileName.endsWith(u".onnx"_s, Qt::CaseInsensitive);
        voice.files.push_back(std::move(file));
    }
    if (!hasModel) {
        *error = tr("it names no model (.onnx)");
        return false;
    }
    // The same limit applies to the files together as to each file alone.
    if (voice.totalBytes() > kMaxFileBytes) {
        *error = tr("its files would be larger than %1 MB together").arg(kMaxFileBytes / (1024 * 1024));
        return false;
    }
    return true;
}

const CatalogueVoice* VoiceCatalogue::find(const QString& key) const
{
    // Keys are searched before aliases, so a voice's own key wins over another voice's alias of
    // the same text.
    auto found = std::find_if(
        m_voices.begin(), m_voices.end(), [&key](const CatalogueVoice& voice) { return voice.key == key; });
    if (found == m_voices.end())
        found = std::find_if(m_voices.begin(), m_voices.end(),
            [&key](const CatalogueVoice& voice) { return voice.aliases.contains(key); });
    return found == m_voices.end() ? nullptr : &*found;
}

QStringList VoiceCatalogue::keys() const
{
    QStringList keys;
    for (const CatalogueVoice& voice : m_voices)
        keys << voice.key;
    return keys;
}
