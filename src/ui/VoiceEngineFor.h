#pragma once

#include "ui/VoiceControls.h"

class VoiceEngine;
class Document;

// Binds the document's voice engine to a window with voice controls: hands it
// the document's prompt and fills the controls (initVoiceControls, which reports
// its own failure).
// A document whose engine is not a VoiceEngine gets an engine without a voice,
// owned by the window, so the window sees the speech set-up error.
VoiceEngine& voiceEngineFor(Document& document, const VoiceControls& controls);
