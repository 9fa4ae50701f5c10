#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stop_token>

class QProcess;

// Runs the outside audio tools (ffmpeg, ffprobe) the way every caller here
// needs: an argument vector, never a shell; standard input from the null
// device; killed as soon as the caller's stop is requested. Safe on any thread
// (the QProcess belongs to the calling thread).
class ToolProcess final
{
public:
    enum class Outcome { Finished, NotStarted, Cancelled };

    // Starts `process` (program and arguments set) and waits for it. `onOutput`
    // sees what it prints on its standard output as it comes.
    static Outcome run(
        QProcess& process, const std::stop_token& stop, const std::function<void(const QByteArray&)>& onOutput = {});
    // Whether a finished process ended normally with status 0.
    static bool succeeded(const QProcess& process);

    // ffmpeg reads "proto:..." as a protocol; a local path is always given as
    // a file: address, so that a chapter named "http:x.wav" stays a file.
    static QString fileArgument(const QString& path);
    // The last line a tool printed: its reason for failing.
    static QString lastLine(const QByteArray& bytes);
    // ": reason" or "." to end a sentence of ours with the tool's reason.
    static QString reasonSuffix(const QString& reason);
};
