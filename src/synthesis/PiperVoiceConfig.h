#pragma once

#include <QString>

// Voices as Piper publishes them come as a model without metadata and a
// `MODEL.onnx.json` that says what the runtime needs: the sample rate, the
// espeak-ng voice, the speakers and the phoneme ids. The runtime reads these
// from the model's metadata and from `tokens.txt` instead, so before such a
// voice is checked, its (copied) folder gets both, made from the JSON file.
namespace PiperVoiceConfig {

// Adds the metadata and tokens.txt to the voice in `folder` (a copy of the
// user's, never the original) when it has a Piper JSON file and no tokens.txt;
// true when done or nothing was needed, false with `error` filled.
bool adopt(const QString& folder, QString* error);

} // namespace PiperVoiceConfig
