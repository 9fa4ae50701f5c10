/*
 * Turns a Piper JSON voice description into the two things the runtime reads instead: metadata
 * inside the ONNX model and a tokens.txt. adopt() first decides whether anything is needed. It
 * then parses the JSON, builds the token lines with tokensOf() and the metadata map, rewrites the
 * model in place through addMetadata(), and saves tokens.txt last. That order matters because
 * adopt() skips any folder that already has a tokens.txt, so a failure while rewriting the model
 * leaves the folder to be adopted again.
 */
#include "synthesis/PiperVoiceConfig.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <onnx/onnx_pb.h>

#include <fstream>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// "symbol id" a line, by id, as the runtime reads tokens.txt.
QByteArray tokensOf(const QJsonObject& phonemeIds)
{
    // Keyed by id, so the lines come out in ascending id order; when two symbols share an id,
    // emplace keeps the first one met and ignores the later one.
    std::map<qint64, QString> byId;
    for (auto it = phonemeIds.begin(); it != phonemeIds.end(); ++it) {
        const QJsonArray ids = it.value().toArray();
        // Only the first id in each symbol's array counts; a symbol whose array is empty or starts
        // with a non-number is left out of the tokens.
        if (!ids.isEmpty() && ids.first().isDouble())
            byId.emplace(ids.first().toInteger(), it.key());
    }
    QByteArray tokens;
    for (const auto& [id, symbol] : byId)
        tokens += symbol.toUtf8() + ' ' + QByteArray::number(id) + '\n';
    return tokens;
}

bool addMetadata(const QString& modelPath, const std::map<std::string, std::string>& metadata, QString* error)
{
    onnx::ModelProto model;
    {
        std::ifstream in(QFile::encodeName(modelPath).toStdString(), std::ios::binary);
        if (!in || !model.ParseFromIstream(&in)) {
            *error = QCoreApplication::translate("PiperVoiceConfig", "%1 is not a readable ONNX model.")
                         .arg(QFileInfo(modelPath).fileName());
            return false;
        }
    }
    // The entries are appended to the model's existing metadata; the whole model is parsed,
    // changed, re-serialized and then saved atomically over its own file.
    for (const auto& [key, value] : metadata) {
        onnx::StringStringEntryProto* entry = model.add_metadata_props();
        entry->set_key(key);
        entry->set_value(value);
    }
    std::string bytes;
    if (!model.SerializeToString(&bytes)) {
        *error = QCoreApplication::translate("PiperVoiceConfig", "The model could not be prepared for the runtime.");
        return false;
    }
    return saveFileAtomically(modelPath, QByteArray::fromStdString(bytes), error);
}

} // namespace

bool PiperVoiceConfig::adopt(const QString& folder, QString* error)
{
    const QDir dir(folder);
    const QStringList models = dir.entryList({u"*.onnx"_s}, QDir::Files);
    // Nothing to do when there is not exactly one model or a tokens.txt is already there;
    // inspect() later reports a missing or extra model on its own.
    if (models.size() != 1 || dir.exists(u"tokens.txt"_s))
        return true;
    // The JSON file has the model's full name plus ".json", so "voice.onnx" gives
    // "voice.onnx.json"; without it the folder is not in this format, which is not an error.
    QFile json(dir.filePath(models.front() + u".json"_s));
    if (!json.exists())
        return true;
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(json.fileName(), 16LL * 1024 * 1024, &reason);
    if (!bytes) {
        *error = QCoreApplication::translate("PiperVoiceConfig", "%1 cannot be read.").arg(QFileInfo(json).fileName())
            + u' ' + reason;
        return false;
    }
    QJsonParseError parseError;
    const QJsonObject config = QJsonDocument::fromJson(*bytes, &parseError).object();
    const int sampleRate = config[u"audio"_s][u"sample_rate"_s].toInt();
    const QString espeakVoice = config[u"espeak"_s][u"voice"_s].toString();
    const QByteArray tokens = tokensOf(config[u"phoneme_id_map"_s].toObject());
    // A failed parse gives an empty object, so the lookups above yield 0 or empty and fail these
    // tests too; the parse error is therefore checked in the same place.
    if (parseError.error != QJsonParseError::NoError || sampleRate <= 0 || espeakVoice.isEmpty() || tokens.isEmpty()) {
        *error = QCoreApplication::translate("PiperVoiceConfig",
            "%1 is not a Piper voice description (it lacks the sample rate, the espeak voice or the "
            "phoneme ids).")
                     .arg(QFileInfo(json).fileName());
        return false;
    }
    const QString language = config[u"language"_s][u"code"_s].toString();
    // A missing num_speakers reads as 1 through toInt(1), and 0 becomes 1 through max. The
    // language code falls back to the espeak voice, and NeuralVoice reads "voice" before
    // "language".
    const std::map<std::string, std::string> metadata {
        {"model_type", "vits"},
        {"comment", "piper"},
        {"sample_rate", std::to_string(sampleRate)},
        {"n_speakers", std::to_string(std::max(1, config[u"num_speakers"_s].toInt(1)))},
        {"voice", espeakVoice.toStdString()},
        {"language", (language.isEmpty() ? espeakVoice : language).toStdString()},
        {"add_blank", "1"},
    };
    return addMetadata(dir.filePath(models.front()), metadata, error)
        && saveFileAtomically(dir.filePath(u"tokens.txt"_s), tokens, error);
}
