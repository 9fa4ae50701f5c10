#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The format of a chapter's audio file. Records and the configuration keep it
// as text, "wave" or "mp3"; "mp3" in any case and with spaces around it means
// MP3, anything else WAV, so an empty or unknown value still gives a file.
enum class OutputFormat { Wav, Mp3 };

// The one reading of the stored text.
OutputFormat outputFormatFromText(QStringView text);

// The text stored and listed for `format`: "wave" or "mp3".
QString outputFormatText(OutputFormat format);

// The audio file's extension with its dot: ".wav" or ".mp3".
QString outputFormatSuffix(OutputFormat format);

// The drop-down lists' items, in the enum's order (an item's index is the
// format's value).
QStringList outputFormatTexts();
