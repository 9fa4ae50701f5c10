// The baseline of bench/kokoro_voice.sh: a Kokoro model run through the
// neural runtime's own C interface, linked directly, with none of the
// program's code: the whole text in one call at the model's own rate,
// written as a WAV file.
// Usage: bench_kokoro_direct MODEL_FOLDER TEXT_FILE OUT.wav [SPEAKER]

#include "synthesis/SherpaOnnxApi.h"

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

// The runtime's C functions, declared here and resolved by the linker against the runtime library
// itself.
extern "C" const char* SherpaOnnxGetVersionStr();
extern "C" const SherpaOnnxOfflineTts* SherpaOnnxCreateOfflineTts(const SherpaOnnxOfflineTtsConfig* config);
extern "C" void SherpaOnnxDestroyOfflineTts(const SherpaOnnxOfflineTts* tts);
extern "C" int32_t SherpaOnnxOfflineTtsSampleRate(const SherpaOnnxOfflineTts* tts);
extern "C" const SherpaOnnxGeneratedAudio* SherpaOnnxOfflineTtsGenerate(
    const SherpaOnnxOfflineTts* tts, const char* text, int32_t sid, float speed);
extern "C" void SherpaOnnxDestroyOfflineTtsGeneratedAudio(const SherpaOnnxGeneratedAudio* audio);

namespace {

// True when stat() succeeds, so any existing entry counts, a folder included.
bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || argc > 5) {
        std::fputs("usage: bench_kokoro_direct MODEL_FOLDER TEXT_FILE OUT.wav [SPEAKER]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    // Prefers the full-precision model.onnx and otherwise takes model.int8.onnx without checking
    // it; if neither exists, creation below fails.
    const std::string model = folder + (exists(folder + "/model.onnx") ? "/model.onnx" : "/model.int8.onnx");
    const std::string voices = folder + "/voices.bin";
    const std::string tokens = folder + "/tokens.txt";
    const std::string data = folder + "/espeak-ng-data";
    std::ifstream in(argv[2], std::ios::binary);
    // The whole file as raw bytes, passed on unchanged; a file that cannot be opened gives empty
    // text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // atoi yields 0 for a non-numeric argument, the same speaker as when none is given.
    const int speaker = argc == 5 ? std::atoi(argv[4]) : 0;

    SherpaOnnxOfflineTtsConfig config {};
    config.model.kokoro.model = model.c_str();
    config.model.kokoro.voices = voices.c_str();
    config.model.kokoro.tokens = tokens.c_str();
    config.model.kokoro.data_dir = data.c_str();
    config.model.kokoro.length_scale = 1.0f;
    config.model.num_threads = 1;
    config.model.provider = "cpu";
    config.max_num_sentences = 1;
    const SherpaOnnxOfflineTts* tts = SherpaOnnxCreateOfflineTts(&config);
    if (tts == nullptr) {
        std::fprintf(stderr, "the runtime (%s) did not load %s\n", SherpaOnnxGetVersionStr(), folder.c_str());
        return 1;
    }
    // The whole text in one call at speed 1.0, before the output file is opened, so generation
    // time does not include any file writing.
    const SherpaOnnxGeneratedAudio* audio = SherpaOnnxOfflineTtsGenerate(tts, text.c_str(), speaker, 1.0f);
    SF_INFO info {};
    // The WAV takes the model's own rate, so nothing is resampled.
    info.samplerate = SherpaOnnxOfflineTtsSampleRate(tts);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(argv[3], SFM_WRITE, &info);
    // Either failure ends with status 1 and writes no samples.
    if (out == nullptr || audio == nullptr)
        return 1;
    // libsndfile converts the float samples into the 16-bit PCM chosen in info.format.
    sf_write_float(out, audio->samples, audio->n);
    sf_close(out);
    SherpaOnnxDestroyOfflineTtsGeneratedAudio(audio);
    SherpaOnnxDestroyOfflineTts(tts);
    return 0;
}
