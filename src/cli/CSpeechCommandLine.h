#pragma once

#include <QStringList>

class QTextStream;

// The speech commands of quillomat-cli: "voices" lists the installed voices,
// "speak-file" renders a text file into a WAV or MP3 file exactly as the
// program's audio creation does.
class CSpeechCommandLine final
{
public:
    static bool IsSpeechCommand(const QString& command);
    static QString Usage();
    // `arguments` starts with the command; returns the exit status.
    static int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
