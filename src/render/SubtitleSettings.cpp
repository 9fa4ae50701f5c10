/*
 * Keeps the subtitle formats in the program's profile as one comma-separated string, and checks
 * such a string against the names SubtitleWriter accepts. formats() passes the stored value
 * through parse() without an error slot, so one unknown name in the profile yields no formats at
 * all.
 */
#include "render/SubtitleSettings.h"

#include "base/ProgramFiles.h"
#include "render/SubtitleWriter.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr char kKey[] = "SUBTITLES/FORMATS";

} // namespace

QStringList SubtitleSettings::formats()
{
    const std::unique_ptr<QSettings> profile = openProfile();
    return parse(profile->value(QLatin1String(kKey)).toString());
}

void SubtitleSettings::setFormats(const QStringList& formats)
{
    const std::unique_ptr<QSettings> profile = openProfile();
    profile->setValue(QLatin1String(kKey), formats.join(u','));
}

QStringList SubtitleSettings::parse(const QString& text, QString* error)
{
    QStringList formats;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        // Trimmed and lowercased, so " SRT ,vtt,srt" gives srt then vtt; repeats keep their first
        // place.
        const QString name = part.trimmed().toLower();
        if (!SubtitleWriter::isFormat(name)) {
            if (error)
                *error = QCoreApplication::translate(
                    "SubtitleSettings", "Unknown subtitle format \"%1\": the formats are srt, vtt and lrc.")
                             .arg(part.trimmed());
            return {};
        }
        if (!formats.contains(name))
            formats << name;
    }
    return formats;
}
