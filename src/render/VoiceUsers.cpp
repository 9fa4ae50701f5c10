#include "render/VoiceUsers.h"

#include "library/Library.h"
#include "render/RenderFingerprint.h"
#include "synthesis/NeuralVoice.h"

std::vector<const Chapter*> VoiceUsers::chaptersUsing(const Library& library, const QString& id)
{
    const QString name = NeuralVoice::readableName(id);
    std::vector<const Chapter*> users;
    for (const Book& book : library.books) {
        for (const Chapter& chapter : book.chapters) {
            if (chapter.ch_voice_name.compare(name, Qt::CaseInsensitive) == 0
                || (!chapter.ch_output_file.isEmpty()
                    && RenderFingerprint::recordedVoiceId(chapter.ch_output_file) == id))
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
