#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

class QDir;
struct NeuralVoice;

// What sets a Kokoro voice model apart from a Piper one: one model with a
// table of speakers (`voices.bin`: for each speaker, a style row of 256
// values for each sentence length up to 510 tokens), each speaker a voice of
// its own. The runtime ends the process on a table that does not fit the
// model and on missing metadata, so both are checked here before it sees
// them; the speakers get their names and languages here too.
class KokoroVoice final
{
    Q_DECLARE_TR_FUNCTIONS(KokoroVoice)

public:
    using Metadata = std::map<std::string, std::string>;

    // The speakers' table: its presence makes a voice folder a Kokoro one.
    static constexpr auto kVoicesFile = "voices.bin";

    static bool isKokoroFolder(const QDir& dir);
    // Fills the Kokoro parts of `voice` (model, table, lexicons, speakers)
    // from the folder's files and the model's metadata and `inputs`; false
    // with `error` filled when the runtime could not use them.
    static bool inspect(NeuralVoice& voice, const Metadata& metadata, int inputs, QString* error);
    // The files of the Kokoro voice in `dir` other than the model: the table,
    // the lexicons, the dictionary folder.
    static void addFiles(NeuralVoice& voice, const QDir& dir);

    // The name of speaker `index` of `count`: from the model's own list when
    // it has one of the right length, else from the list of the release with
    // that many speakers, else empty (listed as "speaker N").
    static QString speakerName(const QStringList& modelNames, int count, int index);
    // The language of a speaker named as Kokoro's releases name them (the
    // first letter: "af_bella" speaks American English), or `fallback`.
    static QString languageOf(const QString& speaker, const QString& fallback);
    // The espeak-ng voice that turns `language` (from languageOf) into
    // phonemes for the multilingual models; the runtime ends the process on a
    // name espeak-ng does not know, so only these are used.
    static QString phonemeVoiceOf(const QString& language);
};
