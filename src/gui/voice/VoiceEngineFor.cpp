#include "gui/voice/VoiceEngineFor.h"

#include "gui/voice/VoiceEngine.h"
#include "library/Document.h"

#include <QCoreApplication>
#include <QWidget>

VoiceEngine& voiceEngineFor(Document& document, QWidget* window)
{
    VoiceEngine* engine = VoiceEngine::ofDocument(document);
    if (engine == nullptr) {
        // An engine without a voice, which lives as long as the window.
        engine = new VoiceEngine;
        engine->setParent(window != nullptr ? static_cast<QObject*>(window) : QCoreApplication::instance());
    }
    engine->setPrompt(document.prompt());
    engine->prepareVoice();
    return *engine;
}
