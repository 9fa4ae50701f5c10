/*
 * Wraps one runtime TTS handle built from a NeuralVoice. Settings turns the voice into the
 * runtime's config and owns the encoded path bytes that the config's char pointers point into.
 * load() hands that config to createTts, and the NeuralModel it returns owns the handle until its
 * destructor frees it. generate() passes UTF-8 text to the runtime and bridges the runtime's C
 * callback to the caller's std::function. probe() loads each distinct speakerSettings() once and
 * checks that a short test sentence yields audio at the expected sample rate.
 */
#include "synthesis/NeuralModel.h"

#include "synthesis/KokoroVoice.h"
#include "synthesis/NeuralRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Carries the caller's std::function through the runtime's void* argument; it lives on
// generate()'s stack for one call. stopped records that the callback returned false.
struct CallbackContext
{
    const NeuralModel::AudioCallback* callback;
    bool stopped = false;
};

// Once stopped, it answers 0 without calling the callback again. A count of zero or less skips the
// callback but does not stop, so it returns 1.
int32_t onAudio(const float* samples, int32_t count, void* argument)
{
    auto* context = static_cast<CallbackContext*>(argument);
    if (context->stopped)
        return 0;
    if (count > 0 && !(*context->callback)(samples, count))
        context->stopped = true;
    return context->stopped ? 0 : 1;
}

} // namespace

// Private, so load() is the only way in; the new object takes ownership of `tts`, which the
// destructor frees through the same runtime.
NeuralModel::NeuralModel(
    const NeuralRuntime& runtime, const NeuralVoice& voice, const SherpaOnnxOfflineTts* tts, int speaker)
    : m_runtime(runtime)
    , m_voice(voice)
    , m_tts(tts)
    , m_speaker(speaker)
{
}

NeuralModel::~NeuralModel()
{
    m_runtime.destroyTts(m_tts);
}

// The QByteArrays must live as long as m_config, which stores only pointers into them; that is why
// Settings can be neither copied nor moved. Fields not set here stay zero from m_config's value
// initialization.
NeuralModel::Settings::Settings(const NeuralVoice& voice, int threads, int speaker)
    : m_model(QFile::encodeName(voice.modelPath))
    , m_tokens(QFile::encodeName(voice.tokensPath))
    , m_data(QFile::encodeName(voice.dataFolder))
{
    m_config.model.num_threads = threads;
    m_config.model.provider = "cpu";
    // Audio comes back a sentence at a time, so Stop is heard within one.
    m_config.max_num_sentences = 1;
    m_config.silence_scale = 0.2f;
    // Everything else zero, then the one model family this is.
    if (voice.family == NeuralVoice::Family::Kokoro) {
        // Returning here leaves every vits field zero, so the config describes only the Kokoro
        // model.
        setKokoro(voice, speaker);
        return;
    }
    m_config.model.vits.model = m_model.constData();
    m_config.model.vits.tokens = m_tokens.constData();
    m_config.model.vits.data_dir = m_data.constData();
    // Piper's own defaults.
    m_config.model.vits.noise_scale = 0.667f;
    m_config.model.vits.noise_scale_w = 0.8f;
    m_config.model.vits.length_scale = 1.0f;
}

void NeuralModel::Settings::setKokoro(const NeuralVoice& voice, int speaker)
{
    SherpaOnnxOfflineTtsKokoroModelConfig& kokoro = m_config.model.kokoro;
    m_voices = QFile::encodeName(voice.voicesPath);
    kokoro.model = m_model.constData();
    kokoro.voices = m_voices.constData();
    kokoro.tokens = m_tokens.constData();
    kokoro.data_dir = m_data.constData();
    // The speed goes with each text (see generate()).
    kokoro.length_scale = 1.0f;
    // modelVersion is at least 1 (inspect takes max(1, version)), so a model without a version is
    // treated as English only.
    if (voice.modelVersion < 2)
        return; // English only, phonemized as the model's metadata says
    // A multilingual model ends the process without a lexicon or a language.
    // The lexicons (the runtime takes them as one comma-separated list; a
    // later one wins) go with the speaker's own language last; words none of
    // them knows are phonemized in the speaker's language.
    const QString language = voice.voiceLanguage(speaker);
    QStringList lexicons = voice.lexicons;
    // "zh" gives "-zh", "en-gb" gives "gb-en", and any other language, "fr" included, gives
    // "us-en". stable_partition keeps the order and moves the files whose base name ends with that
    // suffix to the end. For "en-gb", lexicon-us-en, lexicon-gb-en, lexicon-zh becomes
    // lexicon-us-en, lexicon-zh, lexicon-gb-en.
    const QString own = language == u"zh"_s ? u"-zh"_s : language.startsWith(u"en-gb"_s) ? u"gb-en"_s : u"us-en"_s;
    std::stable_partition(lexicons.begin(), lexicons.end(),
        [&own](const QString& path) { return !QFileInfo(path).completeBaseName().endsWith(own); });
    m_lexicons = QFile::encodeName(lexicons.join(u','));
    m_dict = QFile::encodeName(voice.dictFolder);
    // phonemeVoiceOf answers "en-us" for a language it does not list, and its names are plain
    // ASCII, so toLatin1 loses nothing.
    m_language = KokoroVoice::phonemeVoiceOf(language).toLatin1();
    kokoro.lexicon = m_lexicons.constData();
    kokoro.dict_dir = m_dict.constData();
    kokoro.lang = m_language.constData();
}

// Piper and version-1 Kokoro models give an empty string for every speaker, so any two of their
// speakers compare equal. NeuralEngine compares these strings to reuse a loaded model, and probe()
// uses them to skip repeats.
QString NeuralModel::speakerSettings(const NeuralVoice& voice, int speaker)
{
    if (voice.family != NeuralVoice::Family::Kokoro || voice.modelVersion < 2)
        return {};
    return voice.voiceLanguage(speaker);
}

std::unique_ptr<NeuralModel> NeuralModel::load(const NeuralVoice& voice, int threads, QString* error, int speaker)
{
    const NeuralRuntime* runtime = NeuralRuntime::instance(error);
    if (runtime == nullptr)
        return nullptr;
    const Settings settings(voice, threads, speaker);
    const SherpaOnnxOfflineTts* tts = runtime->createTts(settings.config());
    if (tts == nullptr) {
        if (error)
            *error = QCoreApplication::translate("NeuralModel", "The neural voice \"%1\" could not be loaded.")
                         .arg(voice.name);
        return nullptr;
    }
    // m_voice is a value member, so the model holds its own copy of the voice.
    return std::unique_ptr<NeuralModel>(new NeuralModel(*runtime, voice, tts, speaker));
}

int NeuralModel::sampleRate() const
{
    return m_runtime.sampleRate(m_tts);
}

bool NeuralModel::generate(const QString& text, float speed, const AudioCallback& callback) const
{
    CallbackContext context {&callback};
    // Kept in a local so the pointer handed to the runtime stays valid for the whole call.
    const QByteArray utf8 = text.toUtf8();
    const SherpaOnnxGeneratedAudio* audio
        = m_runtime.generate(m_tts, utf8.constData(), m_speaker, speed, &onAudio, &context);
    // The samples already reached the caller through onAudio, so the returned audio is only freed.
    if (audio != nullptr)
        m_runtime.destroyAudio(audio);
    return !context.stopped;
}

bool NeuralModel::probe(const QString& folder, int* sampleRate, qsizetype* samples, QString* error)
{
    const std::optional<NeuralVoice> voice = NeuralVoice::inspect(folder, error);
    if (!voice)
        return false;
    // Each set of settings the voices need once, each with its first speaker.
    QStringList tried;
    *samples = 0;
    // Example: a version-2 model with speakers af_bella, af_sky and zf_001 tries speaker 0 (en-us)
    // and speaker 2 (zh). A Piper model tries only speaker 0.
    for (int speaker = 0; speaker < voice->voiceCount(); ++speaker) {
        const QString settings = speakerSettings(*voice, speaker);
        if (tried.contains(settings))
            continue;
        tried << settings;
        // One thread is enough for a test sentence this short.
        const std::unique_ptr<NeuralModel> model = load(*voice, 1, error, speaker);
        if (!model)
            return false;
        *sampleRate = model->sampleRate();
        qsizetype made = 0;
        // The callback never returns false, so it counts every sample, and the result of generate
        // is not needed.
        model->generate(u"Hello. 1, 2, 3."_s, 1.0f, [&made](const float*, qsizetype count) {
            made += count;
            return true;
        });
        // The runtime's rate must match the rate that inspect read from the model's metadata.
        if (*sampleRate != voice->sampleRate || made == 0) {
            if (error)
                *error = QCoreApplication::translate("NeuralModel", "The neural voice \"%1\" loads but says nothing.")
                             .arg(voice->voiceName(speaker));
            return false;
        }
        *samples += made;
    }
    // `samples` holds the total over all the speakers tried.
    return true;
}
