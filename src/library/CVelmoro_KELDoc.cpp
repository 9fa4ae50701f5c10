#include "library/CVelmoro_KELDoc.h"

CVelmoro_KELDoc::CVelmoro_KELDoc(IPrompt& prompt, std::unique_ptr<IVoiceEngine> engine)
    : m_prompt(prompt)
    , m_engine(std::move(engine))
{
}

CVelmoro_KELDoc::~CVelmoro_KELDoc() = default;
