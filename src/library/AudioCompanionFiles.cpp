/*
 * Derives the names of the files that belong to a chapter's audio file purely from its path text,
 * without touching the disk; all() gathers every such name for removal together with the audio.
 */
#include "library/AudioCompanionFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString AudioCompanionFiles::renderRecord(const QString& audioFile)
{
    return audioFile + u".render"_s;
}

QString AudioCompanionFiles::subtitle(const QString& audioFile, const QString& extension)
{
    const QFileInfo info(audioFile);
    // Only the last suffix is swapped: "a.b.wav" with "srt" gives "a.b.srt", while "chapter01"
    // with no suffix gives "chapter01.srt".
    const QString stem = info.suffix().isEmpty() ? audioFile : audioFile.chopped(info.suffix().size() + 1);
    return stem + u'.' + extension;
}

QString AudioCompanionFiles::audiobookCache(const QString& audioFile)
{
    return audioFile + u".m4a"_s;
}

QString AudioCompanionFiles::wordTimings(const QString& audioFile)
{
    return audioFile + u".words"_s;
}

QStringList AudioCompanionFiles::all(const QString& audioFile)
{
    // Six names in a fixed order: the render record, the srt, vtt and lrc subtitles, the audiobook
    // encoding and the word times.
    return {renderRecord(audioFile), subtitle(audioFile, u"srt"_s), subtitle(audioFile, u"vtt"_s),
        subtitle(audioFile, u"lrc"_s), audiobookCache(audioFile), wordTimings(audioFile)};
}
