#pragma once

#include "ui/CVoiceControls.h"

class CVelVoice;
class CVelmoro_KELDoc;

// Binds the document's voice engine to a window with voice controls: hands it
// the document's prompt and fills the controls (InitVoiceControls, which reports
// its own failure).
// A document whose engine is not a CVelVoice gets an engine without a voice,
// owned by the window, so the window sees the speech set-up error.
CVelVoice& voiceEngineFor(CVelmoro_KELDoc& document, const CVoiceControls& controls);
