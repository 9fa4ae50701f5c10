#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

struct Chapter;
struct Library;

// The chapters of a library that use an installed neural voice, and what
// removing the voice does to them. Remove Voice in the desktop program and
// "remove-voice" on the command line go by the same rule and the same words.
class VoiceUsers final
{
    Q_DECLARE_TR_FUNCTIONS(VoiceUsers)

public:
    // The chapters that use the voice in folder `id` (any speaker of a Kokoro
    // model): chosen by its name on a page (in any case), or with audio
    // recorded as made with it.
    static std::vector<const Chapter*> chaptersUsing(const Library& library, const QString& id);

    // After the voice is gone: their audio was made with a voice that no longer
    // exists, so it counts as out of date (its render record is dropped) and is
    // made anew, with the voice they get now, the next time changed audio is
    // created. The audio files stay.
    static void markOutOfDate(const std::vector<const Chapter*>& chapters);

    // What is said about them: "N chapter(s) use this voice; ..."; empty for none.
    static QString note(qsizetype count);
};
