#pragma once

class VoiceEngine;
class Document;
class QWidget;

// The document's voice engine for a window with voice controls: hands it the
// document's event log and readies the voice, showing the set-up error through
// the document's prompt when it fails. A document whose engine is not a
// VoiceEngine gets an engine without a voice, owned by `window`, so the window
// sees the speech set-up error.
VoiceEngine& voiceEngineFor(Document& document, QWidget* window);
