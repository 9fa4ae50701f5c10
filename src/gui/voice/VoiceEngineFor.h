#pragma once

class VoiceEngine;
class Document;
class QWidget;

// The document's voice engine for a window with voice controls: hands it the
// document's prompt and readies the voice (prepareVoice, which reports its own
// failure). A document whose engine is not a VoiceEngine gets an engine
// without a voice, owned by `window`, so the window sees the speech set-up error.
VoiceEngine& voiceEngineFor(Document& document, QWidget* window);
