#pragma once

#include <QString>
#include <QStringList>

// The files that go with a chapter's audio file and share its fate (deleted
// with it): the record of what it was made from, "<audio file>.render", its
// subtitles, named like it with the subtitle's extension, its encoding for
// the audiobook, "<audio file>.m4a", and the times of its words,
// "<audio file>.words".
class AudioCompanionFiles final
{
public:
    static QString renderRecord(const QString& audioFile);
    // "chapter01.wav" and "srt" give "chapter01.srt".
    static QString subtitle(const QString& audioFile, const QString& extension);
    // The whole name is kept, so that no file of the user's ("chapter01.m4a")
    // and no other chapter's audio of another format can share it.
    static QString audiobookCache(const QString& audioFile);
    static QString wordTimings(const QString& audioFile);
    // Every companion the program may have made.
    static QStringList all(const QString& audioFile);
};
