#pragma once

// What the document needs of the voice engine. The engine itself lives in the
// speech layer, above the document; the document owns it through this
// interface so the core layer never depends on speech or widgets.
class AbstractVoiceEngine
{
public:
    virtual ~AbstractVoiceEngine() = default;

    // Creates the speech voice; false when the speech service is unavailable.
    virtual bool createVoice() = 0;

    // Stops what the voice is speaking.
    virtual void stop() = 0;

protected:
    AbstractVoiceEngine() = default;
    AbstractVoiceEngine(const AbstractVoiceEngine&) = default;
    AbstractVoiceEngine& operator=(const AbstractVoiceEngine&) = default;
};
