#pragma once

#include <QString>
#include <QStringList>

// Which subtitle files each audio creation also writes ("srt", "vtt", "lrc"):
// the profile's FORMATS in section "SUBTITLES", comma-separated; none by default.
class SubtitleSettings final
{
public:
    static QStringList formats();
    static void setFormats(const QStringList& formats);

    // "srt,vtt" as the command line gives it; an empty list with `error`
    // filled when a name is not a subtitle format.
    static QStringList parse(const QString& text, QString* error = nullptr);
};
