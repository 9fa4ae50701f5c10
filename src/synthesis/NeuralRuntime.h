#pragma once

#include "synthesis/SherpaOnnxApi.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

// The neural voice runtime, loaded from the program's private library folder
// (lib/quillomat beside bin/). Loading checks the version: our declarations of
// its structures fit that one version only, and a mismatch would corrupt
// memory silently. Once loaded it stays loaded for the life of the process.
class NeuralRuntime final
{
    Q_DISABLE_COPY_MOVE(NeuralRuntime)
    Q_DECLARE_TR_FUNCTIONS(NeuralRuntime)

public:
    // The version our declarations describe.
    static QString expectedVersion();
    // Where the program looks for the runtime's libraries.
    static QString defaultFolder();
    // The runtime of the default folder, loaded on first use; null with
    // `error` filled when it cannot be loaded or is another version.
    static const NeuralRuntime* instance(QString* error = nullptr);
    // Loads the runtime from `folder` (for checking a folder other than the
    // default one); the same refusals as instance().
    static std::unique_ptr<NeuralRuntime> load(const QString& folder, QString* error);

    SherpaOnnxGetVersionStrFn versionString = nullptr;
    SherpaOnnxCreateOfflineTtsFn createTts = nullptr;
    SherpaOnnxDestroyOfflineTtsFn destroyTts = nullptr;
    SherpaOnnxOfflineTtsSampleRateFn sampleRate = nullptr;
    SherpaOnnxOfflineTtsNumSpeakersFn speakerCount = nullptr;
    SherpaOnnxOfflineTtsGenerateWithCallbackWithArgFn generate = nullptr;
    SherpaOnnxDestroyOfflineTtsGeneratedAudioFn destroyAudio = nullptr;

private:
    NeuralRuntime() = default;
};
