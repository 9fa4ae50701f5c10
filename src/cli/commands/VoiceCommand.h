#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The neural voice commands of quillomat-cli: "install-voice PATH" installs a
// voice folder or a downloaded archive of one, "remove-voice NAME" removes
// one. "probe-voice FOLDER" loads a voice and speaks a few words with it; the
// installer runs it in a process of its own, as the runtime ends its process
// when a model is broken.
class VoiceCommand final
{
public:
    static bool isVoiceCommand(const QString& command);

    // `arguments` start with the command's name; returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString usage();
    // Prints the name and id of each voice the installed folder `id` holds, a line each.
    static void printInstalled(const QString& id, QTextStream& out);
};
