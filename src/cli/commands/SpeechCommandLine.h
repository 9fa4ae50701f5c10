#pragma once

#include <QStringList>

class QTextStream;
struct AudioTags;

// The speech commands of quillomat-cli: "voices" lists the installed voices,
// "speak-file" renders a text file into a WAV or MP3 file exactly as the
// program's audio creation does.
class SpeechCommandLine final
{
public:
    static bool isSpeechCommand(const QString& command);
    static QString usage();
    // `arguments` starts with the command; returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
    // The speak-file options that give its file `tags` (--title, --album,
    // --artist, --track), as run() reads them back.
    static QStringList tagArguments(const AudioTags& tags);
};
