/*
 * Maps the output format to and from its stored text and its file suffix; reading accepts "mp3" in
 * any case and with blanks around it, and anything else gives WAV.
 */
#include "library/OutputFormat.h"

using namespace Qt::StringLiterals;

OutputFormat outputFormatFromText(QStringView text)
{
    return text.trimmed().compare(u"mp3", Qt::CaseInsensitive) == 0 ? OutputFormat::Mp3 : OutputFormat::Wav;
}

QString outputFormatText(OutputFormat format)
{
    return format == OutputFormat::Mp3 ? u"mp3"_s : u"wave"_s;
}

QString outputFormatSuffix(OutputFormat format)
{
    return format == OutputFormat::Mp3 ? u".mp3"_s : u".wav"_s;
}

QStringList outputFormatTexts()
{
    return {outputFormatText(OutputFormat::Wav), outputFormatText(OutputFormat::Mp3)};
}
