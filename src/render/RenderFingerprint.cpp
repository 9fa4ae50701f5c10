#include "render/RenderFingerprint.h"

#include "audio/AudioFormat.h"
#include "base/AtomicSave.h"
#include "base/FileStamp.h"
#include "base/RegularFile.h"
#include "library/AudioCompanionFiles.h"
#include "library/Chapter.h"
#include "library/PronunciationRules.h"
#include "library/TextFileCodec.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Line endings and the editor's paragraph marks do not change the speech:
// a text saved and read back fingerprints as it was in the editor.
QString withPlainLineEnds(const QString& text)
{
    QString normal = text;
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    normal.replace(QChar::ParagraphSeparator, u'\n');
    normal.replace(QChar::LineSeparator, u'\n');
    return normal;
}

QByteArray textHash(const QString& text)
{
    QString normal = withPlainLineEnds(text);
    while (normal.endsWith(u'\n'))
        normal.chop(1);
    return QCryptographicHash::hash(normal.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString format(const RenderSettings& settings)
{
    return settings.mp3 ? u"mp3"_s : u"wav"_s;
}

QString quality(const RenderSettings& settings)
{
    return u"%1/%2"_s.arg(settings.sampleRate).arg(settings.channels);
}

// The audio file as it is now: size and modification time in milliseconds.
QString fileStamp(const QString& audioFile)
{
    const std::optional<FileStamp> stamp = FileStamp::of(audioFile);
    return stamp ? stamp->sizeAndMilliseconds() : QString();
}

// The keys of a record, in the order it is written; "audio" ends it.
const QStringList& recordKeys()
{
    static const QStringList keys {
        u"text"_s, u"voice"_s, u"voiceid"_s, u"speed"_s, u"volume"_s, u"quality"_s, u"format"_s, u"rules"_s};
    return keys;
}

// A record's lines up to the audio file's stamp.
QString recordText(const RenderSettings& settings)
{
    const QStringList values {QString::fromLatin1(textHash(settings.text)), settings.voice, settings.voiceId,
        QString::number(settings.speed), QString::number(settings.volume), quality(settings), format(settings),
        QString::fromLatin1(settings.rules)};
    QString content;
    for (qsizetype i = 0; i < recordKeys().size(); ++i)
        content += recordKeys()[i] + u'=' + values[i] + u'\n';
    return content;
}

} // namespace

QString RenderFingerprint::sidecarPath(const QString& audioFile)
{
    return AudioCompanionFiles::renderRecord(audioFile);
}

bool RenderFingerprint::record(const QString& audioFile, const RenderSettings& settings)
{
    const QString stamp = fileStamp(audioFile);
    if (stamp.isEmpty())
        return false;
    return saveFileAtomically(sidecarPath(audioFile), (recordText(settings) + u"audio="_s + stamp + u'\n').toUtf8());
}

namespace {

// The fields of an audio file's record; empty when it has none.
std::map<QString, QString> recordFields(const QString& recordFile)
{
    std::map<QString, QString> fields;
    // A record is a few lines; anything else is no record of ours.
    const std::optional<QByteArray> record = RegularFile::read(recordFile, 64 * 1024, nullptr);
    if (!record)
        return fields;
    for (const QByteArray& line : record->split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            fields[QString::fromUtf8(line.left(equals))] = QString::fromUtf8(line.mid(equals + 1));
    }
    return fields;
}

} // namespace

QString RenderFingerprint::recordedVoiceId(const QString& audioFile)
{
    const std::map<QString, QString> fields = recordFields(sidecarPath(audioFile));
    const auto found = fields.find(u"voiceid"_s);
    return found == fields.end() ? QString() : found->second;
}

void RenderFingerprint::forget(const QString& audioFile)
{
    if (!audioFile.isEmpty())
        QFile::remove(sidecarPath(audioFile));
}

bool RenderFingerprint::matches(const QString& audioFile, const RenderSettings& settings)
{
    return describes(sidecarPath(audioFile), audioFile, settings);
}

bool RenderFingerprint::describes(const QString& recordFile, const QString& audioFile, const RenderSettings& settings)
{
    const QString stamp = fileStamp(audioFile);
    if (stamp.isEmpty())
        return false;
    const std::map<QString, QString> fields = recordFields(recordFile);
    if (fields.empty())
        return false;
    const auto field = [&](const QString& key) {
        const auto found = fields.find(key);
        return found == fields.end() ? QString() : found->second;
    };
    // A chapter naming part of a voice's name gets the first voice so named;
    // one naming the synthesiser's voice file gets that.
    const QString voice = field(u"voice"_s);
    const bool voiceMatches = settings.voice.isEmpty() || voice.startsWith(settings.voice, Qt::CaseInsensitive)
        || field(u"voiceid"_s) == settings.voice;
    return voiceMatches && field(u"text"_s) == QString::fromLatin1(textHash(settings.text))
        && field(u"speed"_s) == QString::number(settings.speed)
        && field(u"volume"_s) == QString::number(settings.volume) && field(u"quality"_s) == quality(settings)
        && field(u"format"_s) == format(settings) && field(u"rules"_s) == QString::fromLatin1(settings.rules)
        && field(u"audio"_s) == stamp;
}

bool RenderFingerprint::adopt(const QString& recordFile, const QString& audioFile)
{
    const QString stamp = fileStamp(audioFile);
    const std::map<QString, QString> fields = recordFields(recordFile);
    if (stamp.isEmpty())
        return false;
    QString content;
    for (const QString& key : recordKeys()) {
        const auto found = fields.find(key);
        if (found == fields.end())
            return false;
        content += key + u'=' + found->second + u'\n';
    }
    return saveFileAtomically(sidecarPath(audioFile), (content + u"audio="_s + stamp + u'\n').toUtf8());
}

QByteArray RenderFingerprint::key(const RenderSettings& settings)
{
    // The synthesiser's name for the voice is recorded, never compared.
    RenderSettings compared = settings;
    compared.voiceId.clear();
    return QCryptographicHash::hash(recordText(compared).toUtf8(), QCryptographicHash::Sha256).toHex();
}

QByteArray RenderFingerprint::rulesFor(const PronunciationRules& rules, const QString& text)
{
    // Line ends as the editor has them: the check from the saved text and the
    // record from the text spoken agree.
    return rules.fingerprintFor(withPlainLineEnds(text));
}

bool RenderFingerprint::settingsFor(const Chapter& chapter, RenderSettings& settings)
{
    if (chapter.ch_output_file.isEmpty() || chapter.ch_input_txt.isEmpty())
        return false;
    const std::optional<QByteArray> text = RegularFile::read(chapter.ch_input_txt, kMaxTextFileBytes, nullptr);
    if (!text)
        return false;
    settings.text = decodeEditorText(*text);
    const VoiceSettings voice = chapter.voiceSettings();
    settings.voice = voice.voiceName;
    settings.speed = voice.speed;
    settings.volume = voice.volume;
    const AudioQualityRow& quality = audioQualityTable()[size_t(voice.qualityRow)];
    settings.sampleRate = quality.sampleRate;
    settings.channels = quality.channels;
    settings.mp3 = voice.format == OutputFormat::Mp3;
    return true;
}

bool RenderFingerprint::isUpToDate(
    const Chapter& chapter, const PronunciationRules& rules, const QStringList& subtitles)
{
    RenderSettings settings;
    if (!settingsFor(chapter, settings))
        return false;
    settings.rules = rulesFor(rules, settings.text);
    if (!matches(chapter.ch_output_file, settings))
        return false;
    // Subtitles are written with the audio, before its record.
    const QDateTime recorded = QFileInfo(sidecarPath(chapter.ch_output_file)).lastModified();
    for (const QString& extension : subtitles) {
        const QFileInfo subtitle(AudioCompanionFiles::subtitle(chapter.ch_output_file, extension));
        if (!subtitle.isFile() || subtitle.lastModified() > recorded)
            return false;
    }
    return true;
}
