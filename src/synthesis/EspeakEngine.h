#pragma once

#include "synthesis/SynthesisEngine.h"

// espeak-ng as a synthesis engine. The synthesiser's interface is
// process-wide: it is started once per process and never stopped, and only
// one EspeakEngine may speak at a time (the service allows one instance).
class EspeakEngine final : public SynthesisEngine
{
    Q_DISABLE_COPY_MOVE(EspeakEngine)

public:
    EspeakEngine() = default;
    ~EspeakEngine() override;

    QString name() const override;
    bool start(QString* error) override;
    std::vector<VoiceToken> voices() const override { return m_voices; }
    double slowDownFor(int rate) const override;
    bool synthesize(const QString& text, const VoiceToken& voice, int rate, SynthesisSink& sink) override;

    // The synthesiser's callback: audio and events of the text being spoken.
    int onSynth(const short* samples, int count, const void* events);

private:
    struct Synthesis;

    std::vector<VoiceToken> m_voices;
    QString m_appliedVoice;
    int m_appliedRate = 1000;
    Synthesis* m_synthesis = nullptr;
};
