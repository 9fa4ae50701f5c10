#include "synthesis/KokoroVoice.h"

#include "base/DisplayText.h"
#include "synthesis/NeuralVoice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Far beyond any release (the largest has 103 speakers, 510 x 1 x 256 styles),
// far below what would make the runtime's table overflow its 32-bit counts.
constexpr int kMaxSpeakers = 4096;
constexpr int kMaxStyleSize = 65536;

// The speakers of sherpa-onnx's Kokoro releases, in the order of their
// voices.bin, as the release notes list them; used when a model does not name
// its speakers itself.
// kokoro-en-v0_19 (11 speakers, English only).
const std::array<const char*, 11> kV019 {"af", "af_bella", "af_nicole", "af_sarah", "af_sky", "am_adam", "am_michael",
    "bf_emma", "bf_isabella", "bm_george", "bm_lewis"};
// kokoro-multi-lang-v1_0 (53 speakers).
const std::array<const char*, 53> kV10 {"af_alloy", "af_aoede", "af_bella", "af_heart", "af_jessica", "af_kore",
    "af_nicole", "af_nova", "af_river", "af_sarah", "af_sky", "am_adam", "am_echo", "am_eric", "am_fenrir", "am_liam",
    "am_michael", "am_onyx", "am_puck", "am_santa", "bf_alice", "bf_emma", "bf_isabella", "bf_lily", "bm_daniel",
    "bm_fable", "bm_george", "bm_lewis", "ef_dora", "em_alex", "ff_siwis", "hf_alpha", "hf_beta", "hm_omega", "hm_psi",
    "if_sara", "im_nicola", "jf_alpha", "jf_gongitsune", "jf_nezumi", "jf_tebukuro", "jm_kumo", "pf_dora", "pm_alex",
    "pm_santa", "zf_xiaobei", "zf_xiaoni", "zf_xiaoxiao", "zf_xiaoyi", "zm_yunjian", "zm_yunxi", "zm_yunxia",
    "zm_yunyang"};
// kokoro-multi-lang-v1_1 (103 speakers: Kokoro v1.1-zh).
const std::array<const char*, 103> kV11 {"af_maple", "af_sol", "bf_vale", "zf_001", "zf_002", "zf_003", "zf_004",
    "zf_005", "zf_006", "zf_007", "zf_008", "zf_017", "zf_018", "zf_019", "zf_021", "zf_022", "zf_023", "zf_024",
    "zf_026", "zf_027", "zf_028", "zf_032", "zf_036", "zf_038", "zf_039", "zf_040", "zf_042", "zf_043", "zf_044",
    "zf_046", "zf_047", "zf_048", "zf_049", "zf_051", "zf_059", "zf_060", "zf_067", "zf_070", "zf_071", "zf_072",
    "zf_073", "zf_074", "zf_075", "zf_076", "zf_077", "zf_078", "zf_079", "zf_083", "zf_084", "zf_085", "zf_086",
    "zf_087", "zf_088", "zf_090", "zf_092", "zf_093", "zf_094", "zf_099", "zm_009", "zm_010", "zm_011", "zm_012",
    "zm_013", "zm_014", "zm_015", "zm_016", "zm_020", "zm_025", "zm_029", "zm_030", "zm_031", "zm_033", "zm_034",
    "zm_035", "zm_037", "zm_041", "zm_045", "zm_050", "zm_052", "zm_053", "zm_054", "zm_055", "zm_056", "zm_057",
    "zm_058", "zm_061", "zm_062", "zm_063", "zm_064", "zm_065", "zm_066", "zm_068", "zm_069", "zm_080", "zm_081",
    "zm_082", "zm_089", "zm_091", "zm_095", "zm_096", "zm_097", "zm_098", "zm_100"};

struct Language
{
    char prefix;
    const char* code; // what the voice lists show
    const char* phonemes; // the espeak-ng voice for it
};

// The first letter of a Kokoro speaker's name says the language it speaks.
// British English is espeak-ng's "en": it has no voice named "en-gb".
constexpr std::array<Language, 9> kLanguages {
    {{'a', "en-us", "en-us"}, {'b', "en-gb", "en"}, {'e', "es", "es"}, {'f', "fr", "fr"}, {'h', "hi", "hi"},
        {'i', "it", "it"}, {'j', "ja", "ja"}, {'p', "pt-br", "pt-br"}, {'z', "zh", "cmn"}}};

QString valueOf(const KokoroVoice::Metadata& metadata, const char* key)
{
    const auto found = metadata.find(key);
    return found == metadata.end() ? QString() : QString::fromStdString(found->second);
}

// A count as the runtime reads it without ending the process (it takes a
// negative number as fatal): digits alone.
bool isCount(const QString& text)
{
    static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
    return digits.match(text).hasMatch();
}

// The speakers' table's three sizes (rows, 1, values), or empty.
QList<int> styleShape(const QString& text)
{
    QList<int> shape;
    for (const QString& part : text.split(u',')) {
        const int value = isCount(part.trimmed()) ? part.trimmed().toInt() : 0;
        if (value <= 0 || value > kMaxStyleSize)
            return {};
        shape << value;
    }
    return shape.size() == 3 && shape[1] == 1 ? shape : QList<int>();
}

} // namespace

bool KokoroVoice::isKokoroFolder(const QDir& dir)
{
    return dir.exists(QLatin1String(kVoicesFile));
}

void KokoroVoice::addFiles(NeuralVoice& voice, const QDir& dir)
{
    voice.family = NeuralVoice::Family::Kokoro;
    voice.voicesPath = dir.filePath(QLatin1String(kVoicesFile));
    voice.lexicons.clear();
    for (const QString& name : dir.entryList({u"lexicon*.txt"_s}, QDir::Files, QDir::Name))
        voice.lexicons << dir.filePath(name);
    voice.dictFolder = QFileInfo(dir.filePath(u"dict"_s)).isDir() ? dir.filePath(u"dict"_s) : QString();
}

bool KokoroVoice::inspect(NeuralVoice& voice, const Metadata& metadata, int inputs, QString* error)
{
    const QString model = QFileInfo(voice.modelPath).fileName();
    if (valueOf(metadata, "model_type") != u"kokoro"_s || inputs != 3) {
        *error = tr("%1 beside voices.bin is not a Kokoro voice model.").arg(model);
        return false;
    }
    // Without any of these the runtime ends the process while loading.
    for (const char* key : {"sample_rate", "n_speakers", "has_espeak", "style_dim"}) {
        if (valueOf(metadata, key).isEmpty()) {
            *error = tr(
                "The model %1 lacks the metadata \"%2\" that the runtime needs; it is not a Kokoro model as released.")
                         .arg(model, QLatin1String(key));
            return false;
        }
    }
    const QString version = valueOf(metadata, "version");
    const bool counts = isCount(valueOf(metadata, "sample_rate")) && isCount(valueOf(metadata, "n_speakers"))
        && isCount(valueOf(metadata, "has_espeak")) && (version.isEmpty() || isCount(version));
    voice.sampleRate = counts ? valueOf(metadata, "sample_rate").toInt() : 0;
    voice.speakers = counts ? valueOf(metadata, "n_speakers").toInt() : 0;
    const QList<int> shape = styleShape(valueOf(metadata, "style_dim"));
    if (voice.sampleRate < 8000 || voice.sampleRate > 192000 || voice.speakers < 1 || voice.speakers > kMaxSpeakers
        || shape.isEmpty()) {
        *error = tr("The model %1 states no usable sample rate, number of speakers, version or style size.").arg(model);
        return false;
    }
    voice.modelVersion = std::max(1, version.toInt());
    const qint64 perSpeaker = qint64(shape[0]) * shape[2] * qint64(sizeof(float));
    const QFileInfo table(voice.voicesPath);
    const qint64 size = table.isFile() ? table.size() : -1;
    if (size <= 0 || size % perSpeaker != 0) {
        *error = tr("voices.bin (%1 bytes) is not a table of speakers of %2 \u00d7 %3 values; it is damaged or "
                    "belongs to another model.")
                     .arg(size)
                     .arg(shape[0])
                     .arg(shape[2]);
        return false;
    }
    if (size / perSpeaker != voice.speakers) {
        *error = tr("voices.bin holds %1 speakers, but the model has %2; it belongs to another release.")
                     .arg(size / perSpeaker)
                     .arg(voice.speakers);
        return false;
    }
    // The model's metadata is outside text: names are kept only when plain.
    static const QRegularExpression plain(u"^[A-Za-z0-9_.-]{1,40}$"_s);
    QStringList named;
    for (const QString& name : valueOf(metadata, "speaker_names").split(u',', Qt::SkipEmptyParts))
        named << (plain.match(name.trimmed()).hasMatch() ? name.trimmed() : QString());
    voice.speakerNames.clear();
    for (int index = 0; index < voice.speakers; ++index)
        voice.speakerNames << speakerName(named, voice.speakers, index);
    voice.language = DisplayText::clean(valueOf(metadata, "voice").trimmed()).toLower();
    if (voice.language.isEmpty())
        voice.language = u"en-us"_s; // the runtime's own default
    return true;
}

QString KokoroVoice::speakerName(const QStringList& modelNames, int count, int index)
{
    if (modelNames.size() == count && !modelNames.at(index).isEmpty())
        return modelNames.at(index);
    const auto fromList = [index](const auto& list) {
        return QString::fromLatin1(list.at(size_t(index)));
    };
    if (count == int(kV019.size()))
        return fromList(kV019);
    if (count == int(kV10.size()))
        return fromList(kV10);
    if (count == int(kV11.size()))
        return fromList(kV11);
    return {};
}

QString KokoroVoice::languageOf(const QString& speaker, const QString& fallback)
{
    // "af", "af_bella", "zm_009": a language letter, f or m, then a name.
    const bool named = speaker.size() >= 2 && (speaker.size() == 2 || (speaker.size() > 3 && speaker.at(2) == u'_'))
        && (speaker.at(1) == u'f' || speaker.at(1) == u'm');
    for (const Language& language : kLanguages) {
        if (named && speaker.at(0) == QLatin1Char(language.prefix))
            return QLatin1String(language.code);
    }
    return fallback;
}

QString KokoroVoice::phonemeVoiceOf(const QString& language)
{
    for (const Language& known : kLanguages) {
        if (language == QLatin1String(known.code))
            return QLatin1String(known.phonemes);
    }
    return u"en-us"_s;
}
