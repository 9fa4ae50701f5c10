#pragma once

#include "render/VoiceEngine.h"

class Prompt;

// Shows why a text was not spoken; true (and nothing shown) when it was.
bool reportSpeechResult(Prompt& prompt, const SpeechResult& result);

// Shows that the speech engines did not start.
void reportSpeechStartFailure(Prompt& prompt);
