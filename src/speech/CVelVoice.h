#pragma once

#include "library/IVoiceEngine.h"

#include <QtGlobal>

// The program's one voice engine, shared by every window with voice controls.
class CVelVoice final : public IVoiceEngine
{
    Q_DISABLE_COPY_MOVE(CVelVoice)

public:
    CVelVoice() = default;
    ~CVelVoice() override = default;

    bool CreateVoice() override { return false; }
    void Stop() override { }
};
