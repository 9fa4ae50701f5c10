/*
 * Finds the voice engine the document owns, or creates one without a voice, parented to the window
 * or else to the application. It then hands the engine the document's event log and readies its
 * voice.
 */
#include "gui/voice/VoiceEngineFor.h"

#include "base/EventLog.h"
#include "gui/voice/SpeechProblems.h"
#include "library/Document.h"
#include "render/VoiceEngine.h"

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
    engine->setEventLog(EventLog(&document.prompt()));
    // prepareVoice returns 0 on failure, and the error is then shown through the document's
    // prompt, which a new engine without a prompt could not show itself.
    if (!engine->prepareVoice())
        reportSpeechStartFailure(document.prompt());
    return *engine;
}
