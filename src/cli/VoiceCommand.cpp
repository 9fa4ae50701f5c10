/*
 * Handles the neural-voice commands of the command-line tool: installing a voice from a folder or
 * archive, removing an installed voice, and probing a model. isVoiceCommand tells whether a
 * command name belongs here, and run then branches on that same name. Each command takes exactly
 * one operand. Results go to `out` and messages to `err`; the exit status is 0 on success, 1 when
 * the operation fails and 2 on wrong usage.
 */
#include "cli/VoiceCommand.h"

#include "speech/NeuralModel.h"
#include "speech/NeuralVoice.h"
#include "speech/VoiceInstaller.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

bool VoiceCommand::isVoiceCommand(const QString& command)
{
    return command == u"install-voice"_s || command == u"remove-voice"_s || command == u"probe-voice"_s;
}

QString VoiceCommand::usage()
{
    return QCoreApplication::translate("VoiceCommand",
        "Neural voice commands:\n"
        "  install-voice PATH          install a Piper voice: its folder (the .onnx model with its\n"
        "                              .onnx.json or tokens.txt) or a downloaded .tar.bz2, .tar.gz,\n"
        "                              .tar.xz or .zip of it; prints its name and folder name\n"
        "  remove-voice FOLDER_NAME    remove an installed neural voice\n");
}

int VoiceCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // The caller passes a non-empty list whose front passed isVoiceCommand; any name other than
    // probe-voice or remove-voice ends up at install.
    const QString& command = arguments.front();
    // Exactly one operand is required. For example, "remove-voice" alone prints "Usage:
    // quillomat-cli remove-voice FOLDER_NAME" and returns 2, which is kept apart from the 1 of a
    // failed operation.
    if (arguments.size() != 2) {
        const QString argument = command == u"remove-voice"_s ? u"FOLDER_NAME"_s
            : command == u"probe-voice"_s                     ? u"FOLDER"_s
                                                              : u"PATH"_s;
        err << QCoreApplication::translate("VoiceCommand", "Usage: quillomat-cli %1 %2").arg(command, argument) << '\n';
        return 2;
    }
    QString error;
    if (command == u"probe-voice"_s) {
        int sampleRate = 0;
        qsizetype samples = 0;
        if (!NeuralModel::probe(arguments.at(1), &sampleRate, &samples, &error)) {
            err << error << '\n';
            return 1;
        }
        // Prints one tab-separated name and value per line, so scripts can read each field.
        out << "sample-rate\t" << sampleRate << "\nsamples\t" << samples << '\n';
        return 0;
    }
    const VoiceInstaller installer;
    if (command == u"remove-voice"_s) {
        if (!installer.remove(arguments.at(1), &error)) {
            err << error << '\n';
            return 1;
        }
        return 0;
    }
    const QString id = installer.install(arguments.at(1), &error);
    // install signals failure with an empty id and puts the reason in `error`.
    if (id.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    out << NeuralVoice::readableName(id) << '\t' << id << '\n';
    return 0;
}
