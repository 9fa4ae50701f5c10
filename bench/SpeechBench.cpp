// Throughput of the pieces around synthesis: text decoding, loading a large
// text into the editor, and turning the synthesiser's audio into the output
// format.

#include "speech/CPcmPipeline.h"
#include "speech/TextFileCodec.h"
#include "ui/CVelVoice.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QByteArray TenMegabytesOfText()
{
    QByteArray text;
    const QByteArray line = "Caf\xC3\xA9 society met at n\xC3\xA4ive hours; the river ran past the old mill.\n";
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    return text;
}

void BM_DecodeEditorText10MB(benchmark::State& state)
{
    const QByteArray bytes = TenMegabytesOfText();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeEditorText(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeEditorText10MB)->Unit(benchmark::kMillisecond);

void BM_LoadTextFile10MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(TenMegabytesOfText());
    file.close();
    CVelVoice engine;
    for (auto _ : state) {
        QPlainTextEdit editor;
        engine.LoadTextFile(&editor, path);
        benchmark::DoNotOptimize(editor.document()->characterCount());
    }
}
BENCHMARK(BM_LoadTextFile10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PipelineOneMinuteTo48kStereo(benchmark::State& state)
{
    const int rate = 22050;
    std::vector<qint16> input(size_t(rate) * 60);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = qint16(8000 * std::sin(double(i) * 0.05));
    std::vector<qint16> output;
    for (auto _ : state) {
        CPcmPipeline pipeline(CAudioFormat(rate, 1), CAudioFormat(48000, 2));
        for (size_t offset = 0; offset < input.size(); offset += 2205) {
            output.clear();
            pipeline.Process(input.data() + offset, 2205, 1.0f, output);
        }
        pipeline.Flush(output);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_PipelineOneMinuteTo48kStereo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
