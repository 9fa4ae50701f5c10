#pragma once

#include <QString>
#include <QStringList>

// The files that go with a chapter's audio file and share its fate (deleted
// with it): the record of what it was made from, "<audio file>.render", and
// its subtitles, named like it with the subtitle's extension.
class AudioCompanionFiles final
{
public:
    static QString renderRecord(const QString& audioFile);
    // "chapter01.wav" and "srt" give "chapter01.srt".
    static QString subtitle(const QString& audioFile, const QString& extension);
    // Every companion the program may have made.
    static QStringList all(const QString& audioFile);
};
