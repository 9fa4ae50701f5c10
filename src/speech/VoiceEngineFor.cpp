/*
 * Returns the document's CVelVoice, or one shared static fallback engine, after handing it the
 * prompt and the window's controls.
 */
#include "speech/VoiceEngineFor.h"

#include "library/CVelmoro_KELDoc.h"
#include "speech/CVelVoice.h"

CVelVoice& VoiceEngineFor(CVelmoro_KELDoc& document, const CVoiceControls& controls)
{
    auto* engine = dynamic_cast<CVelVoice*>(document.VoiceEngine());
    if (engine == nullptr) {
        static CVelVoice withoutVoice;
        engine = &withoutVoice;
    }
    engine->SetPrompt(document.Prompt());
    engine->InitVoiceControls(controls);
    return *engine;
}
