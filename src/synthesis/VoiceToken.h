#pragma once

#include <QString>

// One installed voice of the speech service. A voice belongs to one synthesis
// engine, which speaks it at the engine's own sample rate and may or may not
// say where each word starts; everything above the service goes by these
// fields alone. The service owns its tokens for its whole life; tokens compare
// by identity.
struct VoiceToken
{
    QString engine; // the synthesis engine speaking it, e.g. "espeak-ng"
    QString id; // the engine's name for the voice, e.g. "gmw/en-US"
    QString name; // readable name, e.g. "English (America)"
    QString language; // language code, e.g. "en-us"
    int sampleRate = 0; // of the engine's own output for this voice
    bool wordEvents = false; // the engine reports word boundaries
};
