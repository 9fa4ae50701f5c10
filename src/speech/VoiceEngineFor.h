#pragma once

#include "speech/CVoiceControls.h"

class CVelVoice;
class CVelmoro_KELDoc;

// Binds the document's voice engine to a window with voice controls: hands it
// the document's prompt, fills the controls (InitVoiceControls, which reports
// its own failure) and makes that window the one that receives speech events.
// A document whose engine is not a CVelVoice gets an engine without a voice,
// so the window sees the speech set-up error.
CVelVoice& VoiceEngineFor(CVelmoro_KELDoc& document, const CVoiceControls& controls);
