/*
 * Declares the runtime's C types by hand: the nested configuration passed to its create function,
 * the audio it hands back, an opaque engine handle, and pointer types for the functions callers
 * obtain. The runtime reads every struct by offset. Renaming a member does no harm, but moving or
 * retyping one shifts every member that follows it, and with it what the runtime reads.
 */
#pragma once

// The C interface of the neural voice runtime (sherpa-onnx), version 1.13.4,
// declared here because the library ships no header. The layouts must match
// that version exactly: NeuralRuntime refuses any other.

#include <cstdint>

extern "C" {

// The VITS form, which is the shape Piper voices take. On a 64-bit build the four pointers fill 32
// bytes and the three floats 12 more; 4 bytes of padding then put dict_dir at offset 48.
struct SherpaOnnxOfflineTtsVitsModelConfig
{
    const char* model;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float noise_scale_w;
    float length_scale;
    const char* dict_dir;
};

struct SherpaOnnxOfflineTtsMatchaModelConfig
{
    const char* acoustic_model;
    const char* vocoder;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float length_scale;
    const char* dict_dir;
};

// The voices member holds the path of the speakers' table. Its float sits between pointers just as
// in the VITS form, so it carries the same padding.
struct SherpaOnnxOfflineTtsKokoroModelConfig
{
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
    const char* dict_dir;
    const char* lexicon;
    const char* lang;
};

struct SherpaOnnxOfflineTtsKittenModelConfig
{
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
};

struct SherpaOnnxOfflineTtsZipvoiceModelConfig
{
    const char* tokens;
    const char* encoder;
    const char* decoder;
    const char* vocoder;
    const char* data_dir;
    const char* lexicon;
    float feat_scale;
    float t_shift;
    float target_rms;
    float guidance_scale;
};

struct SherpaOnnxOfflineTtsPocketModelConfig
{
    const char* lm_flow;
    const char* lm_main;
    const char* encoder;
    const char* decoder;
    const char* text_conditioner;
    const char* vocab_json;
    const char* token_scores_json;
    int32_t voice_embedding_cache_capacity;
};

struct SherpaOnnxOfflineTtsSupertonicModelConfig
{
    const char* duration_predictor;
    const char* text_encoder;
    const char* vector_estimator;
    const char* vocoder;
    const char* tts_json;
    const char* unicode_indexer;
    const char* voice_style;
};

// Each family's configuration is embedded by value, so every one must be declared at its exact
// size even though a voice uses only one of them. num_threads, debug and provider lie between vits
// and matcha.
struct SherpaOnnxOfflineTtsModelConfig
{
    SherpaOnnxOfflineTtsVitsModelConfig vits;
    int32_t num_threads;
    int32_t debug;
    const char* provider;
    SherpaOnnxOfflineTtsMatchaModelConfig matcha;
    SherpaOnnxOfflineTtsKokoroModelConfig kokoro;
    SherpaOnnxOfflineTtsKittenModelConfig kitten;
    SherpaOnnxOfflineTtsZipvoiceModelConfig zipvoice;
    SherpaOnnxOfflineTtsPocketModelConfig pocket;
    SherpaOnnxOfflineTtsSupertonicModelConfig supertonic;
};

// The whole configuration passed to the create function.
struct SherpaOnnxOfflineTtsConfig
{
    SherpaOnnxOfflineTtsModelConfig model;
    const char* rule_fsts;
    int32_t max_num_sentences;
    const char* rule_fars;
    float silence_scale;
};

// Holds n float samples at sample_rate; it is released with the destroy-generated-audio function.
struct SherpaOnnxGeneratedAudio
{
    const float* samples;
    int32_t n;
    int32_t sample_rate;
};

// Only handled through the pointer that create returns and the other functions take back; its
// layout stays inside the runtime.
struct SherpaOnnxOfflineTts; // opaque

using SherpaOnnxGetVersionStrFn = const char* (*)();
using SherpaOnnxCreateOfflineTtsFn = const SherpaOnnxOfflineTts* (*)(const SherpaOnnxOfflineTtsConfig*);
using SherpaOnnxDestroyOfflineTtsFn = void (*)(const SherpaOnnxOfflineTts*);
using SherpaOnnxOfflineTtsSampleRateFn = int32_t (*)(const SherpaOnnxOfflineTts*);
using SherpaOnnxOfflineTtsNumSpeakersFn = int32_t (*)(const SherpaOnnxOfflineTts*);
using SherpaOnnxGeneratedAudioCallbackWithArg = int32_t (*)(const float* samples, int32_t n, void* arg);
using SherpaOnnxOfflineTtsGenerateWithCallbackWithArgFn
    = const SherpaOnnxGeneratedAudio* (*)(const SherpaOnnxOfflineTts*, const char* text, int32_t sid, float speed,
        SherpaOnnxGeneratedAudioCallbackWithArg callback, void* arg);
using SherpaOnnxDestroyOfflineTtsGeneratedAudioFn = void (*)(const SherpaOnnxGeneratedAudio*);

} // extern "C"
