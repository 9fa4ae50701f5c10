#pragma once

#include "synthesis/VoiceToken.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// Where a synthesis engine delivers what it makes for one text. Called on the
// speech thread, from inside SynthesisEngine::synthesize.
class SynthesisSink
{
public:
    virtual ~SynthesisSink() = default;

    // Audio of the text: 16-bit mono samples at the voice's sample rate, in
    // order. False asks the engine to stop this text.
    virtual bool writeAudio(const qint16* samples, qsizetype count) = 0;
    // A word of the text (offset and length in UTF-16 units) starts to be heard
    // `sampleOffset` samples into this text's audio. Reported before the audio
    // that holds it.
    virtual void wordStarts(qint32 position, qint32 length, quint64 sampleOffset) = 0;
    // True once the text has been purged: the engine should return soon.
    virtual bool isAborted() const = 0;

protected:
    SynthesisSink() = default;
    SynthesisSink(const SynthesisSink&) = default;
    SynthesisSink& operator=(const SynthesisSink&) = default;
};

// A speech synthesiser behind the speech service. The service calls every
// function on its one speech thread, so an engine needs no locking of its own;
// start() comes first and nothing is called after the engine is destroyed.
// Each voice the engine lists carries the engine's name, so the service can
// send a text to the engine of its voice; an engine that cannot say where
// words start lists its voices with wordEvents false.
class SynthesisEngine
{
public:
    virtual ~SynthesisEngine() = default;

    // The name voices carry in VoiceToken::engine, e.g. "espeak-ng".
    virtual QString name() const = 0;
    // Loads the engine; false with `error` filled when it cannot speak.
    virtual bool start(QString* error) = 0;
    // The installed voices (after start()), each with its sample rate.
    virtual std::vector<VoiceToken> voices() const = 0;
    // What keeps voices the engine found from being used (after start()), one
    // message each, for the user.
    virtual QStringList problems() const { return {}; }
    // How much the service slows the audio down after synthesis (1 = not at
    // all, 0.5 = half speed) for `rate` (-10..10: 0 normal, 10 three times as
    // fast, -10 a third), for speeds below what the engine can reach itself.
    virtual double slowDownFor(int rate) const = 0;
    // Speaks `text` (taken literally) with `voice`, one of this engine's, at
    // `rate` into `sink`; returns when done or when the sink asks to stop.
    // False when the engine could not speak the text (its voice did not load,
    // synthesis failed): whatever reached the sink is then incomplete.
    virtual bool synthesize(const QString& text, const VoiceToken& voice, int rate, SynthesisSink& sink) = 0;

protected:
    SynthesisEngine() = default;
    SynthesisEngine(const SynthesisEngine&) = default;
    SynthesisEngine& operator=(const SynthesisEngine&) = default;
};
