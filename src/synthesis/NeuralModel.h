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
    // at a time; for a Kokoro model, those of `speaker` (a multilingual
    // model turns text into phonemes by the speaker's language). The
    // settings point into this object.
    class Settings final
    {
        Q_DISABLE_COPY_MOVE(Settings)

    public:
        Settings(const NeuralVoice& voice, int threads, int speaker = 0);
        const SherpaOnnxOfflineTtsConfig* config() const { return &m_config; }

    private:
        void setKokoro(const NeuralVoice& voice, int speaker);

        QByteArray m_model;
        QByteArray m_tokens;
        QByteArray m_data;
        QByteArray m_voices;
        QByteArray m_lexicons;
        QByteArray m_dict;
        QByteArray m_language;
        SherpaOnnxOfflineTtsConfig m_config {};
    };

    // Null with `error` filled when the runtime or the voice cannot be
    // loaded; speaks with `speaker` (see setSpeaker()).
    static std::unique_ptr<NeuralModel> load(const NeuralVoice& voice, int threads, QString* error, int speaker = 0);
    ~NeuralModel();

    // What the loaded settings for `speaker` depend on beyond the model: the
    // phoneme language of a multilingual Kokoro model's speaker; empty when
    // every speaker of the model shares them.
    static QString speakerSettings(const NeuralVoice& voice, int speaker);

    const NeuralVoice& voice() const { return m_voice; }
    int speaker() const { return m_speaker; }
    // Speaks the next texts with another speaker of the model, one with the
    // same speakerSettings().
    void setSpeaker(int speaker) { m_speaker = speaker; }
    int sampleRate() const;
    // Speaks `text` (UTF-8 for the runtime) at `speed` (1 normal, 2 twice as
    // fast); false when the callback stopped it.
    bool generate(const QString& text, float speed, const AudioCallback& callback) const;

    // Loads the voice in `folder` and speaks a short text with it (with each
    // speakerSettings() of a Kokoro model), to learn whether the runtime can
    // use it. Meant for a process of its own (see above). Fills `sampleRate`
    // and the number of samples made.
    static bool probe(const QString& folder, int* sampleRate, qsizetype* samples, QString* error);

private:
    NeuralModel(const NeuralRuntime& runtime, const NeuralVoice& voice, const SherpaOnnxOfflineTts* tts, int speaker);

    const NeuralRuntime& m_runtime;
    const NeuralVoice m_voice;
    const SherpaOnnxOfflineTts* m_tts;
    int m_speaker = 0;
};
