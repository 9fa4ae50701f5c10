#pragma once

#include "synthesis/NeuralVoice.h"
#include "synthesis/SynthesisEngine.h"

#include <QStringList>

#include <memory>

class NeuralModel;

// Neural (Piper-format) voices as a synthesis engine. The runtime reports no
// word positions, so the engine speaks a text a sentence at a time and places
// each word inside its sentence's audio in proportion to its length: sentence
// starts are exact, words in between estimated. One voice is kept loaded;
// choosing another loads that one instead.
class NeuralEngine final : public SynthesisEngine
{
    Q_DISABLE_COPY_MOVE(NeuralEngine)

public:
    static constexpr auto kName = "neural";

    NeuralEngine();
    ~NeuralEngine() override;

    QString name() const override;
    // Lists the installed voices and loads the runtime when there are any.
    // Never fails: without voices or runtime the engine simply has no voices,
    // and problems() says why.
    bool start(QString* error) override;
    std::vector<VoiceToken> voices() const override;
    QStringList problems() const override { return m_problems; }
    double slowDownFor(int) const override { return 1.0; }
    bool synthesize(const QString& text, const VoiceToken& voice, int rate, SynthesisSink& sink) override;

    // The runtime's speed for `rate` (-10..10): three times as fast at 10.
    static float speedFor(int rate);

private:
    bool loadModel(const QString& voiceId);

    std::vector<NeuralVoice> m_voices;
    QStringList m_problems;
    std::unique_ptr<NeuralModel> m_model;
};
