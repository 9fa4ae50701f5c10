#include "ui/VoiceEngineFor.h"

#include "library/Document.h"
#include "ui/VoiceEngine.h"

#include <QCoreApplication>

VoiceEngine& voiceEngineFor(Document& document, const VoiceControls& controls)
{
    VoiceEngine* engine = VoiceEngine::ofDocument(document);
    if (engine == nullptr) {
        // An engine without a voice, which lives as long as the window.
        engine = new VoiceEngine;
        engine->setParent(
            controls.window != nullptr ? static_cast<QObject*>(controls.window) : QCoreApplication::instance());
    }
    engine->setPrompt(document.prompt());
    engine->initVoiceControls(controls);
    return *engine;
}
