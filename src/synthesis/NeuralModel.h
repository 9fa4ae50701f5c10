#pragma once

#include "synthesis/NeuralVoice.h"
#include "synthesis/SherpaOnnxApi.h"

#include <QString>

#include <functional>
#include <memory>

class NeuralRuntime;

// One neural voice loaded into the runtime. Not for two threads at once.
// The runtime ends the process when a model it is given is broken, so only
// voices checked by probe() in a process of their own are loaded here.
class NeuralModel final
{
    Q_DISABLE_COPY_MOVE(NeuralModel)

public:
    // Receives audio as it is made (float samples at the voice's rate);
    // false stops the synthesis.
    using AudioCallback = std::function<bool(const float* samples, qsizetype count)>;

    // The runtime's settings for a voice: Piper's defaults, audio a sentence
    // at a time. The settings point into this object.
    class Settings final
    {
        Q_DISABLE_COPY_MOVE(Settings)

    public:
        Settings(const NeuralVoice& voice, int threads);
        const SherpaOnnxOfflineTtsConfig* config() const { return &m_config; }

    private:
        QByteArray m_model;
        QByteArray m_tokens;
        QByteArray m_data;
        SherpaOnnxOfflineTtsConfig m_config {};
    };

    // Null with `error` filled when the runtime or the voice cannot be loaded.
    static std::unique_ptr<NeuralModel> load(const NeuralVoice& voice, int threads, QString* error);
    ~NeuralModel();

    const NeuralVoice& voice() const { return m_voice; }
    int sampleRate() const;
    // Speaks `text` (UTF-8 for the runtime) at `speed` (1 normal, 2 twice as
    // fast); false when the callback stopped it.
    bool generate(const QString& text, float speed, const AudioCallback& callback) const;

    // Loads the voice in `folder` and speaks a short text with it, to learn
    // whether the runtime can use it. Meant for a process of its own (see
    // above). Fills `sampleRate` and the number of samples made.
    static bool probe(const QString& folder, int* sampleRate, qsizetype* samples, QString* error);

private:
    NeuralModel(const NeuralRuntime& runtime, const NeuralVoice& voice, const SherpaOnnxOfflineTts* tts);

    const NeuralRuntime& m_runtime;
    const NeuralVoice m_voice;
    const SherpaOnnxOfflineTts* m_tts;
};
