#include "ui/VoiceEngineFor.h"

#include "library/CVelmoro_KELDoc.h"
#include "ui/CVelVoice.h"

#include <QCoreApplication>

CVelVoice& voiceEngineFor(CVelmoro_KELDoc& document, const CVoiceControls& controls)
{
    CVelVoice* engine = CVelVoice::ofDocument(document);
    if (engine == nullptr) {
        // An engine without a voice, which lives as long as the window.
        engine = new CVelVoice;
        engine->setParent(
            controls.window != nullptr ? static_cast<QObject*>(controls.window) : QCoreApplication::instance());
    }
    engine->setPrompt(document.prompt());
    engine->initVoiceControls(controls);
    return *engine;
}
