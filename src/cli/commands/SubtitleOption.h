#pragma once

#include <QCommandLineOption>
#include <QStringList>

#include <optional>

class QCommandLineParser;
class QTextStream;

// The "--subtitles srt,vtt,lrc" option that "render" and "speak-file" share.
class SubtitleOption final
{
public:
    // The option, described by `description`.
    static QCommandLineOption make(const QString& description);

    // The formats the option names (empty when it is not given), or nothing
    // after a bad value has been reported on `err`.
    static std::optional<QStringList> read(
        const QCommandLineParser& parser, const QCommandLineOption& option, QTextStream& err);
};
