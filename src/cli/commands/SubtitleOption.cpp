/*
 * Builds the --subtitles option, which takes a value, and turns that value into a list of formats.
 * A bad value is reported on the error stream.
 */
#include "cli/commands/SubtitleOption.h"

#include "render/SubtitleSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

QCommandLineOption SubtitleOption::make(const QString& description)
{
    return QCommandLineOption(u"subtitles"_s, description, u"formats"_s);
}

std::optional<QStringList> SubtitleOption::read(
    const QCommandLineParser& parser, const QCommandLineOption& option, QTextStream& err)
{
    // An absent option gives an empty list rather than nullopt, so callers can tell "no subtitles"
    // apart from a reported error.
    if (!parser.isSet(option))
        return QStringList();
    QString error;
    const QStringList formats = SubtitleSettings::parse(parser.value(option), &error);
    // An empty result counts as failure. When the parser gave no message, a generic one naming
    // srt, vtt and lrc is printed instead.
    if (formats.isEmpty()) {
        err << (error.isEmpty()
                ? QCoreApplication::translate("SubtitleOption", "--subtitles needs one or more of srt, vtt and lrc.")
                : error)
            << '\n';
        return std::nullopt;
    }
    return formats;
}
