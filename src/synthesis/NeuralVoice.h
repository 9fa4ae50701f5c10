#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One installed neural voice model: a folder under the voices folder holding
// a Piper-format model (VITS in ONNX) or a Kokoro one with its table of
// speakers (voices.bin), its `tokens.txt` and optionally its own
// `espeak-ng-data` (the system's is used otherwise). A Piper model is one
// voice; each speaker of a Kokoro model is a voice of its own, whose id is
// the folder's name, '#' and the speaker's number ("kokoro-en-v0_19#1").
struct NeuralVoice
{
    Q_DECLARE_TR_FUNCTIONS(NeuralVoice)

public:
    enum class Family {
        Piper,
        Kokoro,
    };

    QString id; // the folder's name, e.g. "en_US-lessac-medium"
    QString name; // readable, e.g. "en_US lessac (neural)"
    QString language; // language code, e.g. "en-us"
    QString folder;
    QString modelPath;
    QString tokensPath;
    QString dataFolder; // espeak-ng data used to turn text into phonemes
    int sampleRate = 0;
    int speakers = 1;
    Family family = Family::Piper;
    // Kokoro only: the speakers' table, the multilingual models' lexicons and
    // dictionary, the model's version (2 and up: multilingual), and the
    // speakers' names (empty for one the model and its release do not name).
    QString voicesPath;
    QStringList lexicons;
    QString dictFolder;
    int modelVersion = 1;
    QStringList speakerNames;

    // The voices of the model: one for Piper, one a speaker for Kokoro.
    int voiceCount() const;
    QString voiceId(int speaker) const;
    // "en_US lessac (neural)"; "af_bella (kokoro en v0_19, neural)".
    QString voiceName(int speaker) const;
    QString voiceLanguage(int speaker) const;
    // The names of the voices of the installed folder `id`, as they are
    // listed (for the chapters that use them).
    static QStringList voiceNamesOf(const QString& id);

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
