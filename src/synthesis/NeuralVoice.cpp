#include "synthesis/NeuralVoice.h"

#include "base/AtomicSave.h"
#include "base/DisplayText.h"
#include "base/FileStamp.h"
#include "base/ProgramFiles.h"
#include "base/RegularFile.h"
#include "synthesis/KokoroVoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <onnx/checker.h>
#include <onnx/onnx_pb.h>

#include <algorithm>
#include <fstream>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Written into a voice's folder once the runtime has loaded it and spoken with it.
constexpr auto kCheckedFileName = ".quillomat-checked";
// A voice has a few hundred symbols; a tokens file larger than this is not one.
constexpr qint64 kMaxTokensBytes = 16LL * 1024 * 1024;

// The system's espeak-ng data, which Piper voices phonemize with unless they bring their own.
QString systemPhonemeData()
{
    static const QStringList candidates {u"/usr/lib/x86_64-linux-gnu/espeak-ng-data"_s,
        u"/usr/lib/aarch64-linux-gnu/espeak-ng-data"_s, u"/usr/lib/espeak-ng-data"_s, u"/usr/share/espeak-ng-data"_s};
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate + u"/phontab"_s))
            return candidate;
    }
    return {};
}

// The voice's own espeak-ng data, else the system's.
QString phonemeDataFor(const QDir& voiceFolder)
{
    const QString own = voiceFolder.filePath(u"espeak-ng-data"_s);
    return QFileInfo::exists(own + u"/phontab"_s) ? own : systemPhonemeData();
}

// "symbol id" a line (a line of only an id is the space symbol): the largest
// id, or -1 with `error` filled.
int readTokens(const QString& path, QString* error)
{
    QFile file;
    QString reason;
    if (!RegularFile::open(file, path, kMaxTokensBytes, &reason)) {
        *error = NeuralVoice::tr("The voice has no readable tokens.txt.") + u' ' + reason;
        return -1;
    }
    int largest = -1;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int id = line.section(u' ', -1).toInt(&ok);
        if (!ok || id < 0 || !line.contains(u' ')) {
            *error = NeuralVoice::tr("Line %1 of the voice's tokens.txt is not a symbol and a number.").arg(lineNumber);
            return -1;
        }
        largest = std::max(largest, id);
    }
    if (largest < 0)
        *error = NeuralVoice::tr("The voice's tokens.txt lists no tokens.");
    return largest;
}

std::map<std::string, std::string> metadataOf(const onnx::ModelProto& model)
{
    std::map<std::string, std::string> metadata;
    for (const auto& entry : model.metadata_props())
        metadata[entry.key()] = entry.value();
    return metadata;
}

// Rows of the token embedding, when the model looks its tokens up in a table
// of its own (as Piper's models do); 0 when it does not say.
qint64 embeddingRows(const onnx::GraphProto& graph)
{
    for (const auto& node : graph.node()) {
        if (node.op_type() != "Gather" || node.input_size() < 2 || node.input(1) != "input")
            continue;
        for (const auto& initializer : graph.initializer()) {
            if (initializer.name() == node.input(0) && initializer.dims_size() > 0)
                return initializer.dims(0);
        }
    }
    return 0;
}

// Reads and checks the ONNX model of `voice`; false with `error` filled.
bool readModel(const NeuralVoice& voice, onnx::ModelProto& model, QString* error)
{
    std::ifstream in(QFile::encodeName(voice.modelPath).toStdString(), std::ios::binary);
    if (!in || !model.ParseFromIstream(&in)) {
        *error = NeuralVoice::tr("%1 is not a readable ONNX model.").arg(QFileInfo(voice.modelPath).fileName());
        return false;
    }
    try {
        onnx::checker::check_model(model);
    } catch (const std::exception& problem) {
        *error
            = NeuralVoice::tr("The model %1 is damaged (%2).")
                  .arg(QFileInfo(voice.modelPath).fileName(), QString::fromUtf8(problem.what()).section(u'\n', 0, 0));
        return false;
    }
    return true;
}

// The inputs the model takes from its caller (older models list their
// weights among the inputs too).
int callerInputs(const onnx::GraphProto& graph)
{
    QSet<std::string> weights;
    for (const auto& initializer : graph.initializer())
        weights.insert(initializer.name());
    int count = 0;
    for (const auto& input : graph.input())
        count += weights.contains(input.name()) ? 0 : 1;
    return count;
}

// Checks the model's file, shape and metadata; fills `voice`'s rate, speakers
// and language.
bool inspectModel(NeuralVoice& voice, int largestToken, QString* error)
{
    onnx::ModelProto model;
    if (!readModel(voice, model, error))
        return false;
    if (voice.family == NeuralVoice::Family::Kokoro)
        return KokoroVoice::inspect(voice, metadataOf(model), callerInputs(model.graph()), error);
    const auto metadata = metadataOf(model);
    const auto value = [&metadata](const char* key) {
        const auto found = metadata.find(key);
        return found == metadata.end() ? QString() : QString::fromStdString(found->second);
    };
    QStringList inputs;
    for (const auto& input : model.graph().input())
        inputs << QString::fromStdString(input.name());
    const bool vitsShape = inputs.contains(u"input"_s) && inputs.contains(u"input_lengths"_s)
        && inputs.contains(u"scales"_s) && model.graph().output_size() == 1;
    if ((value("model_type") != u"vits"_s && value("comment") != u"piper"_s) || !vitsShape) {
        *error = NeuralVoice::tr("%1 is not a Piper (VITS) voice model.").arg(QFileInfo(voice.modelPath).fileName());
        return false;
    }
    voice.sampleRate = value("sample_rate").toInt();
    if (voice.sampleRate < 8000 || voice.sampleRate > 192000) {
        *error = NeuralVoice::tr("The model does not state a usable sample rate.");
        return false;
    }
    voice.speakers = std::max(1, value("n_speakers").toInt());
    if (voice.speakers > 1 && !inputs.contains(u"sid"_s)) {
        *error = NeuralVoice::tr("The model names several speakers but takes no speaker number.");
        return false;
    }
    const qint64 rows = embeddingRows(model.graph());
    if (rows > 0 && largestToken >= rows) {
        *error = NeuralVoice::tr("The voice's tokens.txt does not fit its model (token %1, but the model knows %2).")
                     .arg(largestToken)
                     .arg(rows);
        return false;
    }
    // The model's metadata is outside text: it is listed and kept one line in the check stamp.
    voice.language = DisplayText::clean(value("voice").isEmpty() ? value("language") : value("voice")).toLower();
    return true;
}

// What the voice in `dir` consists of, by the names of its files; `models`
// receives the .onnx files found, and the model is set when there is one.
NeuralVoice filesOf(const QDir& dir, QStringList* models)
{
    NeuralVoice voice;
    voice.folder = dir.absolutePath();
    voice.id = dir.dirName();
    voice.name = NeuralVoice::readableName(voice.id);
    voice.tokensPath = dir.filePath(u"tokens.txt"_s);
    voice.dataFolder = phonemeDataFor(dir);
    *models = dir.entryList({u"*.onnx"_s}, QDir::Files | QDir::Readable);
    if (models->size() == 1)
        voice.modelPath = dir.filePath(models->front());
    if (KokoroVoice::isKokoroFolder(dir))
        KokoroVoice::addFiles(voice, dir);
    return voice;
}

// The model as it was checked; empty when it is no file.
QString checkedStamp(const QString& modelPath)
{
    const std::optional<FileStamp> stamp = FileStamp::of(modelPath);
    return stamp ? stamp->sizeAndMilliseconds() : QString();
}

} // namespace

QString NeuralVoice::voicesFolder()
{
    return programDataFolder() + u"/voices"_s;
}

// The readable part of a voice folder's name: "vits-piper-en_US-lessac-medium"
// gives "en_US lessac".
QString readableBase(const QString& name)
{
    // Folder names come from archives: no control character reaches a terminal or a list.
    const QString folderName = DisplayText::clean(name);
    QString base = folderName;
    for (const QString& prefix : {u"vits-piper-"_s, u"vits-"_s, u"piper-"_s}) {
        if (base.startsWith(prefix, Qt::CaseInsensitive)) {
            base = base.mid(prefix.size());
            break;
        }
    }
    QStringList parts = base.split(u'-', Qt::SkipEmptyParts);
    static const QStringList qualities {u"x_low"_s, u"low"_s, u"medium"_s, u"high"_s};
    if (parts.size() > 1 && qualities.contains(parts.last(), Qt::CaseInsensitive))
        parts.removeLast();
    return parts.isEmpty() ? folderName : parts.join(u' ');
}

QString NeuralVoice::readableName(const QString& name)
{
    return NeuralVoice::tr("%1 (neural)").arg(readableBase(name));
}

int NeuralVoice::voiceCount() const
{
    return family == Family::Kokoro ? int(speakerNames.size()) : 1;
}

QString NeuralVoice::voiceId(int speaker) const
{
    return family == Family::Kokoro ? id + u'#' + QString::number(speaker) : id;
}

QString NeuralVoice::voiceName(int speaker) const
{
    if (family != Family::Kokoro)
        return name;
    const QString speakerName = speakerNames.value(speaker);
    return NeuralVoice::tr("%1 (%2, neural)")
        .arg(speakerName.isEmpty() ? NeuralVoice::tr("speaker %1").arg(speaker + 1) : speakerName, readableBase(id));
}

QString NeuralVoice::voiceLanguage(int speaker) const
{
    return family == Family::Kokoro ? KokoroVoice::languageOf(speakerNames.value(speaker), language) : language;
}

QStringList NeuralVoice::voiceNamesOf(const QString& id)
{
    const std::optional<NeuralVoice> voice = checked(voicesFolder() + u'/' + id);
    if (!voice)
        return {readableName(id)};
    QStringList names;
    for (int speaker = 0; speaker < voice->voiceCount(); ++speaker)
        names << voice->voiceName(speaker);
    return names;
}

std::optional<NeuralVoice> NeuralVoice::inspect(const QString& folder, QString* error)
{
    QString problem;
    const QDir dir(folder);
    QStringList models;
    NeuralVoice voice = filesOf(dir, &models);
    int largestToken = -1;
    if (!dir.exists())
        problem = NeuralVoice::tr("There is no folder %1.").arg(folder);
    else if (models.isEmpty())
        problem = NeuralVoice::tr("The voice has no model (a .onnx file).");
    else if (models.size() > 1)
        problem = NeuralVoice::tr("The voice holds %1 models; a voice folder holds one.").arg(models.size());
    else if ((largestToken = readTokens(voice.tokensPath, &problem)) < 0)
        ; // problem says why
    else if (voice.dataFolder.isEmpty())
        problem = NeuralVoice::tr("No espeak-ng data was found to turn text into phonemes (install espeak-ng-data).");
    else
        inspectModel(voice, largestToken, &problem);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return voice;
}

QStringList NeuralVoice::folderNames()
{
    // Hidden folders are installations and removals under way.
    return QDir(voicesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

std::vector<NeuralVoice> NeuralVoice::installed(QStringList* problems)
{
    std::vector<NeuralVoice> voices;
    const QDir folder(voicesFolder());
    for (const QString& name : folderNames()) {
        std::optional<NeuralVoice> voice = checked(folder.filePath(name));
        if (!voice) {
            if (problems)
                problems->append(
                    NeuralVoice::tr("The neural voice \"%1\" cannot be used: it was not installed through Quillomat "
                                    "or has changed since; install it again.")
                        .arg(DisplayText::clean(name)));
            continue;
        }
        voices.push_back(std::move(*voice));
    }
    return voices;
}

bool NeuralVoice::markChecked(const NeuralVoice& voice, QString* error)
{
    QString stamp = u"%1\n%2\n%3\n%4\n"_s.arg(checkedStamp(voice.modelPath))
                        .arg(voice.sampleRate)
                        .arg(voice.speakers)
                        .arg(voice.language);
    // A Kokoro model's stamp goes on (a Piper one's stays as it always was):
    // its kind and version, its table of speakers as checked, their names.
    if (voice.family == Family::Kokoro)
        stamp += u"kokoro\n%1\n%2\n%3\n"_s.arg(voice.modelVersion)
                     .arg(checkedStamp(voice.voicesPath), voice.speakerNames.join(u','));
    return saveFileAtomically(QDir(voice.folder).filePath(QLatin1String(kCheckedFileName)), stamp.toUtf8(), error);
}

std::optional<NeuralVoice> NeuralVoice::checked(const QString& folder)
{
    const QDir dir(folder);
    QStringList models;
    NeuralVoice voice = filesOf(dir, &models);
    if (voice.modelPath.isEmpty() || !QFileInfo(voice.tokensPath).isReadable())
        return std::nullopt;
    const std::optional<QByteArray> stampBytes
        = RegularFile::read(dir.filePath(QLatin1String(kCheckedFileName)), 64 * 1024, nullptr);
    if (!stampBytes)
        return std::nullopt;
    const QStringList stamp = QString::fromUtf8(*stampBytes).split(u'\n');
    const QString model = checkedStamp(voice.modelPath);
    if (stamp.size() < 4 || model.isEmpty() || stamp.at(0) != model || voice.dataFolder.isEmpty())
        return std::nullopt;
    voice.sampleRate = stamp.at(1).toInt();
    voice.speakers = std::max(1, stamp.at(2).toInt());
    voice.language = DisplayText::clean(stamp.at(3));
    if (voice.sampleRate <= 0)
        return std::nullopt;
    if (voice.family == Family::Kokoro) {
        // A table changed since the check would end the process that loads it.
        if (stamp.size() < 8 || stamp.at(4) != u"kokoro"_s || stamp.at(6) != checkedStamp(voice.voicesPath))
            return std::nullopt;
        voice.modelVersion = std::max(1, stamp.at(5).toInt());
        voice.speakerNames = DisplayText::clean(stamp.at(7)).split(u',');
        if (voice.speakerNames.size() != voice.speakers)
            return std::nullopt;
    }
    return voice;
}
