#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One installed neural voice: a folder under the voices folder holding a
// Piper-format model (VITS in ONNX), its `tokens.txt` and optionally its own
// `espeak-ng-data` (the system's is used otherwise).
struct NeuralVoice
{
    Q_DECLARE_TR_FUNCTIONS(NeuralVoice)

public:
    QString id; // the folder's name, e.g. "en_US-lessac-medium"
    QString name; // readable, e.g. "en_US lessac (neural)"
    QString language; // language code, e.g. "en-us"
    QString folder;
    QString modelPath;
    QString tokensPath;
    QString dataFolder; // espeak-ng data used to turn text into phonemes
    int sampleRate = 0;
    int speakers = 1;

    // Where installed voices live: "voices" in the program's data folder.
    static QString voicesFolder();
    // The readable name of a voice folder: "vits-piper-en_US-lessac-medium"
    // gives "en_US lessac (neural)".
    static QString readableName(const QString& name);
    // The folder names of every voice in the voices folder, usable or not.
    static QStringList folderNames();
    // Reads and checks a voice folder without running the model: one ONNX
    // model of the Piper shape that states its sample rate, a tokens file that
    // parses and fits the model, phoneme data. Null with `error` filled.
    static std::optional<NeuralVoice> inspect(const QString& folder, QString* error);
    // The voices installed (checked when they were installed and unchanged
    // since), by folder name; what is wrong with the others goes to `problems`.
    // Quick: the models are not read again.
    static std::vector<NeuralVoice> installed(QStringList* problems);
    // Records in the voice's folder that it loaded and spoke when it was
    // checked, with what inspect() found (`voice`).
    static bool markChecked(const NeuralVoice& voice, QString* error);
    // The voice in `folder` as markChecked() recorded it, if its model is
    // unchanged since.
    static std::optional<NeuralVoice> checked(const QString& folder);
};
