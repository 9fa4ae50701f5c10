// The baseline of bench/neural_voice.sh: the neural runtime called directly,
// the whole text in one call at the voice's own rate, written as a WAV file.
// Usage: bench_neural_direct VOICE_FOLDER TEXT_FILE OUT.wav

#include "synthesis/NeuralModel.h"
#include "synthesis/NeuralRuntime.h"
#include "synthesis/NeuralVoice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <sndfile.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: bench_neural_direct VOICE_FOLDER TEXT_FILE OUT.wav\n", stderr);
        return 2;
    }
    QString error;
    const std::optional<NeuralVoice> voice = NeuralVoice::inspect(QString::fromLocal8Bit(argv[1]), &error);
    const NeuralRuntime* runtime = voice ? NeuralRuntime::instance(&error) : nullptr;
    QFile text(QString::fromLocal8Bit(argv[2]));
    if (runtime == nullptr || !text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The program's own settings for the voice, on one thread.
    const NeuralModel::Settings settings(*voice, 1);
    const SherpaOnnxOfflineTts* tts = runtime->createTts(settings.config());
    if (tts == nullptr)
        return 1;
    SF_INFO info {};
    info.samplerate = runtime->sampleRate(tts);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(argv[3], SFM_WRITE, &info);
    if (out == nullptr)
        return 1;
    const QByteArray utf8 = text.readAll();
    const SherpaOnnxGeneratedAudio* audio = runtime->generate(
        tts, utf8.constData(), 0, 1.0f,
        [](const float* samples, int32_t count, void* file) {
            sf_write_float(static_cast<SNDFILE*>(file), samples, count);
            return 1;
        },
        out);
    runtime->destroyAudio(audio);
    sf_close(out);
    runtime->destroyTts(tts);
    return 0;
}
