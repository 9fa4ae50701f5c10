/*
 * Finds the neural runtime's two shared libraries with dlopen and keeps one process-wide instance.
 * load() opens ONNX Runtime first, then the C API library. It checks the C API's version string
 * before resolving any other function pointer and fills the NeuralRuntime with the pointers it
 * resolves. instance() runs load() once on the default folder and caches either the runtime or its
 * error. No library handle is ever closed.
 */
#include "synthesis/NeuralRuntime.h"

#include "base/ProgramFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

// Opens a library for good: the runtime does not support being unloaded.
void* openLibrary(const QString& path, QString* error)
{
    // RTLD_NOW resolves every symbol at open, so a missing dependency fails here and not at a
    // later call. RTLD_LOCAL keeps the symbols out of the global namespace, so they are found only
    // through dlsym on this handle.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr) {
        // dlerror() can return null; the message then names the path instead.
        const char* reason = dlerror();
        *error = NeuralRuntime::tr("The neural voice runtime could not be loaded (%1).")
                     .arg(reason != nullptr ? QString::fromLocal8Bit(reason) : path);
    }
    return handle;
}

// Writes the looked-up address into `function` and reports whether the symbol was found.
template <typename Function> bool resolve(void* handle, const char* symbol, Function& function)
{
    // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    return function != nullptr;
}

} // namespace

QString NeuralRuntime::expectedVersion()
{
    return QStringLiteral(QUILL_NEURAL_RUNTIME_VERSION);
}

QString NeuralRuntime::defaultFolder()
{
    return privateProgramFolder();
}

const NeuralRuntime* NeuralRuntime::instance(QString* error)
{
    struct Loaded
    {
        std::unique_ptr<NeuralRuntime> runtime;
        QString error;
    };
    // Loaded once, by whichever thread asks first (a function-local static is thread-safe).
    static const Loaded loaded = [] {
        Loaded result;
        result.runtime = load(defaultFolder(), &result.error);
        return result;
    }();
    // The caller's error is written only on failure and only when a pointer was given.
    if (!loaded.runtime && error != nullptr)
        *error = loaded.error;
    return loaded.runtime.get();
}

std::unique_ptr<NeuralRuntime> NeuralRuntime::load(const QString& folder, QString* error)
{
    // ONNX Runtime first, from our folder: the C library needs it by its bare
    // name, which the loader then finds already loaded.
    if (openLibrary(folder + u"/libonnxruntime.so"_s, error) == nullptr)
        return nullptr;
    void* handle = openLibrary(folder + u"/libsherpa-onnx-c-api.so"_s, error);
    if (handle == nullptr)
        return nullptr;
    // The constructor is private, so the object is made with new here rather than with
    // std::make_unique.
    std::unique_ptr<NeuralRuntime> runtime(new NeuralRuntime);
    // No other symbol is resolved until the version matches.
    if (!resolve(handle, "SherpaOnnxGetVersionStr", runtime->versionString)) {
        if (error)
            *error = NeuralRuntime::tr("The neural voice runtime in %1 does not say its version.").arg(folder);
        return nullptr;
    }
    const QString version = QString::fromUtf8(runtime->versionString());
    if (version != expectedVersion()) {
        if (error)
            *error = NeuralRuntime::tr("The neural voice runtime in %1 is version %2; Quillomat needs version %3.")
                         .arg(folder, version, expectedVersion());
        return nullptr;
    }
    // && stops at the first missing symbol; the message does not say which one.
    const bool complete = resolve(handle, "SherpaOnnxCreateOfflineTts", runtime->createTts)
        && resolve(handle, "SherpaOnnxDestroyOfflineTts", runtime->destroyTts)
        && resolve(handle, "SherpaOnnxOfflineTtsSampleRate", runtime->sampleRate)
        && resolve(handle, "SherpaOnnxOfflineTtsNumSpeakers", runtime->speakerCount)
        && resolve(handle, "SherpaOnnxOfflineTtsGenerateWithCallbackWithArg", runtime->generate)
        && resolve(handle, "SherpaOnnxDestroyOfflineTtsGeneratedAudio", runtime->destroyAudio);
    if (!complete) {
        if (error)
            *error = NeuralRuntime::tr("The neural voice runtime in %1 lacks functions Quillomat needs.").arg(folder);
        // The libraries opened above stay loaded even when load() refuses them.
        return nullptr;
    }
    return runtime;
}
