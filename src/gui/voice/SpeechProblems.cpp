/*
 * Turns a speech result into a prompt message, or into nothing when the text was spoken. A
 * pronunciation-rules overflow shows the result's own detail as a warning. A missing voice and a
 * failed speaking both fall through to one generic speaking error. The start helper shows a fixed
 * set-up error.
 */
#include "gui/voice/SpeechProblems.h"

#include "base/Prompt.h"

#include <QCoreApplication>

bool reportSpeechResult(Prompt& prompt, const SpeechResult& result)
{
    switch (result.failure) {
    case SpeechFailure::None:
        return true;
    case SpeechFailure::RulesTooLong:
        prompt.message(
            result.detail, QCoreApplication::translate("VoiceEngine", "Pronunciation Rules"), PromptIcon::Warning);
        return false;
    case SpeechFailure::NoVoice:
    case SpeechFailure::SpeakingFailed:
        // Both cases leave the switch and share the generic message below.
        break;
    }
    prompt.message(QCoreApplication::translate("VoiceEngine", "Speaking error\r\n"), {}, PromptIcon::Information);
    return false;
}

void reportSpeechStartFailure(Prompt& prompt)
{
    prompt.message(QCoreApplication::translate("VoiceEngine", "Error starting the speech engines."),
        QCoreApplication::translate("VoiceEngine", "Errors Occured"), PromptIcon::Information);
}
