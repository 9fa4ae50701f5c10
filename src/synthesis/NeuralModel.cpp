#include "synthesis/NeuralModel.h"

#include "synthesis/NeuralRuntime.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

struct CallbackContext
{
    const NeuralModel::AudioCallback* callback;
    bool stopped = false;
};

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

NeuralModel::NeuralModel(const NeuralRuntime& runtime, const NeuralVoice& voice, const SherpaOnnxOfflineTts* tts)
    : m_runtime(runtime)
    , m_voice(voice)
    , m_tts(tts)
{
}

NeuralModel::~NeuralModel()
{
    m_runtime.destroyTts(m_tts);
}

NeuralModel::Settings::Settings(const NeuralVoice& voice, int threads)
    : m_model(QFile::encodeName(voice.modelPath))
    , m_tokens(QFile::encodeName(voice.tokensPath))
    , m_data(QFile::encodeName(voice.dataFolder))
{
    // Everything zero, then the one model family this is.
    m_config.model.vits.model = m_model.constData();
    m_config.model.vits.tokens = m_tokens.constData();
    m_config.model.vits.data_dir = m_data.constData();
    // Piper's own defaults.
    m_config.model.vits.noise_scale = 0.667f;
    m_config.model.vits.noise_scale_w = 0.8f;
    m_config.model.vits.length_scale = 1.0f;
    m_config.model.num_threads = threads;
    m_config.model.provider = "cpu";
    // Audio comes back a sentence at a time, so Stop is heard within one.
    m_config.max_num_sentences = 1;
    m_config.silence_scale = 0.2f;
}

std::unique_ptr<NeuralModel> NeuralModel::load(const NeuralVoice& voice, int threads, QString* error)
{
    const NeuralRuntime* runtime = NeuralRuntime::instance(error);
    if (runtime == nullptr)
        return nullptr;
    const Settings settings(voice, threads);
    const SherpaOnnxOfflineTts* tts = runtime->createTts(settings.config());
    if (tts == nullptr) {
        if (error)
            *error = QCoreApplication::translate("NeuralModel", "The neural voice \"%1\" could not be loaded.")
                         .arg(voice.name);
        return nullptr;
    }
    return std::unique_ptr<NeuralModel>(new NeuralModel(*runtime, voice, tts));
}

int NeuralModel::sampleRate() const
{
    return m_runtime.sampleRate(m_tts);
}

bool NeuralModel::generate(const QString& text, float speed, const AudioCallback& callback) const
{
    CallbackContext context {&callback};
    const QByteArray utf8 = text.toUtf8();
    const SherpaOnnxGeneratedAudio* audio = m_runtime.generate(m_tts, utf8.constData(), 0, speed, &onAudio, &context);
    if (audio != nullptr)
        m_runtime.destroyAudio(audio);
    return !context.stopped;
}

bool NeuralModel::probe(const QString& folder, int* sampleRate, qsizetype* samples, QString* error)
{
    const std::optional<NeuralVoice> voice = NeuralVoice::inspect(folder, error);
    if (!voice)
        return false;
    const std::unique_ptr<NeuralModel> model = load(*voice, 1, error);
    if (!model)
        return false;
    *sampleRate = model->sampleRate();
    *samples = 0;
    model->generate(u"Hello. 1, 2, 3."_s, 1.0f, [samples](const float*, qsizetype count) {
        *samples += count;
        return true;
    });
    if (*sampleRate != voice->sampleRate || *samples == 0) {
        if (error)
            *error = QCoreApplication::translate("NeuralModel", "The neural voice \"%1\" loads but says nothing.")
                         .arg(voice->name);
        return false;
    }
    return true;
}
