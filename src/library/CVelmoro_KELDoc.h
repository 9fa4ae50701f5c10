#pragma once

#include "library/IVoiceEngine.h"

#include <QtGlobal>

#include <memory>

class IPrompt;

// The one document of the process: owns the library, the configuration and the
// voice engine from start-up to exit.
class CVelmoro_KELDoc final
{
    Q_DISABLE_COPY_MOVE(CVelmoro_KELDoc)

public:
    CVelmoro_KELDoc(IPrompt& prompt, std::unique_ptr<IVoiceEngine> engine);
    ~CVelmoro_KELDoc();

    IVoiceEngine* VoiceEngine() const { return m_engine.get(); }
    IPrompt& Prompt() const { return m_prompt; }

private:
    IPrompt& m_prompt;
    std::unique_ptr<IVoiceEngine> m_engine;
};
