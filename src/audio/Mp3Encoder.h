#pragma once

#include "audio/AudioTags.h"

#include <QString>
#include <QStringList>

// Runs the outside MP3 encoder on a WAV file and waits until it ends. The
// program comes from the profile setting MP3_ENCODER in section "TOOLS"
// (default "lame") and gets an argument vector, never a shell: "-h", the ID3v2
// tag options, the WAV path, the MP3 path. Safe to use on any thread.
class Mp3Encoder final
{
public:
    enum class Outcome {
        Encoded, // ended normally with status 0
        NotStarted, // the program could not be found or started
        Failed, // ended with a failure status
        Crashed, // died from a signal
    };

    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = 0;
        QString errorText; // what the process reported, for the event log
    };

    // The program named by the setting.
    static QString encoderProgram();
    // Address of the help page about the encoder (setting MP3_HELP in "TOOLS";
    // default: the MP3 section of the shipped help).
    static QString helpAddress();
    static QStringList arguments(const QString& wavPath, const QString& mp3Path, const AudioTags& tags = {});

    static Result encode(
        const QString& program, const QString& wavPath, const QString& mp3Path, const AudioTags& tags = {});
};
