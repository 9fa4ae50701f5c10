#include "cli/commands/VoiceCommand.h"

#include "cli/commands/CatalogueCommand.h"

#include "base/DisplayText.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryOptions.h"
#include "render/VoiceUsers.h"
#include "synthesis/NeuralModel.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/VoiceArchive.h"
#include "synthesis/VoiceInstaller.h"
#include "voicecatalogue/VoiceCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// "remove-voice FOLDER_NAME": removes the voice, and the audio of the library's
// chapters that use it counts as out of date from then on, as Remove Voice in
// the desktop program does. The library is opened (and locked) first, so that
// the desktop program does not speak with the voice while it goes.
int removeVoice(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const LibraryOptions libraryOptions;
    libraryOptions.addTo(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    if (parser.positionalArguments().size() != 1) {
        err << QCoreApplication::translate(
            "VoiceCommand", "Usage: quillomat-cli remove-voice FOLDER_NAME [--library FILE] [--conf FILE]")
            << '\n';
        return 2;
    }
    const QString id = parser.positionalArguments().front();
    CommandLibrary opened(libraryOptions.paths(parser), err);
    if (!opened.isOpen())
        return 1;
    // Asked before the voice goes: a record names the voice its audio was made with.
    const std::vector<const Chapter*> users = VoiceUsers::chaptersUsing(opened.document().library(), id);
    QString error;
    if (!VoiceInstaller().remove(id, &error)) {
        err << error << '\n';
        return 1;
    }
    VoiceUsers::markOutOfDate(users);
    out << QCoreApplication::translate("VoiceCommand", "The voice \"%1\" is removed.")
               .arg(NeuralVoice::readableName(id))
        << '\n';
    if (!users.empty())
        out << VoiceUsers::note(qsizetype(users.size())) << '\n';
    return 0;
}

// "install-voice PATH|KEY [--catalogue URL|FILE]": a folder or archive on
// the disk, else a voice of the catalogue, downloaded.
int installVoice(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption catalogueOption(u"catalogue"_s,
        QCoreApplication::translate("VoiceCommand", "The voice catalogue: an address or a file."), u"url"_s);
    parser.addOption(catalogueOption);
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1) {
        if (!parser.errorText().isEmpty())
            err << parser.errorText() << '\n';
        err << QCoreApplication::translate(
            "VoiceCommand", "Usage: quillomat-cli install-voice PATH|KEY [--catalogue URL|FILE]")
            << '\n';
        return 2;
    }
    const QString source = parser.positionalArguments().front();
    // A name that is no file and could be a catalogue's key is looked up there;
    // anything with a slash is a path, however it is spelt.
    if (!QFileInfo::exists(source) && VoiceCatalogue::isUsableKey(source) && !source.contains(u'/'))
        return CatalogueCommand::install(source, parser.value(catalogueOption), out, err);
    QString error;
    QStringList skipped;
    const QString id = VoiceInstaller().install(source, &error, &skipped);
    if (id.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    VoiceCommand::printInstalled(id, out);
    if (!skipped.isEmpty())
        err << VoiceArchive::skippedNote(skipped) << '\n';
    return 0;
}

} // namespace

void VoiceCommand::printInstalled(const QString& id, QTextStream& out)
{
    // A line a voice: a Kokoro model brings one a speaker.
    const std::optional<NeuralVoice> voice = NeuralVoice::checked(NeuralVoice::voicesFolder() + u'/' + id);
    for (int speaker = 0; voice && speaker < voice->voiceCount(); ++speaker)
        out << voice->voiceName(speaker) << '\t' << DisplayText::clean(voice->voiceId(speaker)) << '\n';
}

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
        "                              .tar.xz or .zip of it; or a Kokoro model (model.onnx,\n"
        "                              voices.bin, tokens.txt, espeak-ng-data/), each of whose\n"
        "                              speakers becomes a voice; prints each voice's name and id;\n"
        "                              takes only the files a voice needs and names the others\n"
        "  install-voice KEY [--catalogue URL]\n"
        "                              download the voice KEY of the voice catalogue (\"voices\n"
        "                              --available\" lists them), check each file's size and MD5\n"
        "                              and install it; prints \"download: N%\" lines; Ctrl+C stops\n"
        "                              and keeps the files so far: the same command goes on there\n"
        "  remove-voice FOLDER_NAME [--library FILE] [--conf FILE]\n"
        "                              remove an installed neural voice (with all the speakers of\n"
        "                              a Kokoro model); says how many chapters of the library use\n"
        "                              it, whose audio then counts as out of date (as \"render\n"
        "                              --changed-only\" sees it); a voice that cannot be removed\n"
        "                              completely stays installed (status 1)\n");
}

int VoiceCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString& command = arguments.front();
    if (command == u"remove-voice"_s)
        return removeVoice(arguments, out, err);
    if (command == u"install-voice"_s)
        return installVoice(arguments, out, err);
    if (arguments.size() != 2) {
        err << QCoreApplication::translate("VoiceCommand", "Usage: quillomat-cli %1 %2").arg(command, u"FOLDER"_s)
            << '\n';
        return 2;
    }
    QString error;
    int sampleRate = 0;
    qsizetype samples = 0;
    if (!NeuralModel::probe(arguments.at(1), &sampleRate, &samples, &error)) {
        err << error << '\n';
        return 1;
    }
    out << "sample-rate\t" << sampleRate << "\nsamples\t" << samples << '\n';
    return 0;
}
