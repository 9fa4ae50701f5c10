/*
 * Finds the chapters tied to an installed neural voice by two tests: the voice name chosen on the
 * chapter, or the voice id recorded with its rendered audio. For those chapters it drops the
 * render records, and it words the note that counts them.
 */
#include "render/VoiceUsers.h"

#include "library/Library.h"
#include "render/RenderFingerprint.h"
#include "synthesis/NeuralVoice.h"

#include <QStringList>

namespace {

// Whether `voiceId` is a voice of the folder `id`: the folder's one voice, or
// one of a Kokoro model's speakers ("id#3").
bool isVoiceOf(const QString& voiceId, const QString& id)
{
    if (voiceId == id)
        return true;
    bool number = false;
    // For id "af", "af#3" matches, "af#" fails the length test and "af#x" fails the number parse;
    // the comma expression yields the parse flag.
    return voiceId.size() > id.size() + 1 && voiceId.startsWith(id) && voiceId.at(id.size()) == u'#'
        && (voiceId.mid(id.size() + 1).toInt(&number), number);
}

} // namespace

std::vector<const Chapter*> VoiceUsers::chaptersUsing(const Library& library, const QString& id)
{
    const QStringList names = NeuralVoice::voiceNamesOf(id);
    std::vector<const Chapter*> users;
    for (const Book& book : library.books) {
        for (const Chapter& chapter : book.chapters) {
            // Names match in any case; the recorded id is looked up only for chapters that have an
            // output file.
            if (names.contains(chapter.ch_voice_name, Qt::CaseInsensitive)
                || (!chapter.ch_output_file.isEmpty()
                    && isVoiceOf(RenderFingerprint::recordedVoiceId(chapter.ch_output_file), id)))
                users.push_back(&chapter);
        }
    }
    return users;
}

void VoiceUsers::markOutOfDate(const std::vector<const Chapter*>& chapters)
{
    for (const Chapter* chapter : chapters)
        RenderFingerprint::forget(chapter->ch_output_file);
}

QString VoiceUsers::note(qsizetype count)
{
    if (count <= 0)
        return {};
    return tr("%n chapter(s) use this voice; their audio will count as out of date.", nullptr, int(count));
}
