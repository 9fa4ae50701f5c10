// Throughput of the pieces around synthesis: text decoding, loading a large
// text into the editor, and turning the synthesiser's audio into the output
// format.

#include "audio/PcmPipeline.h"
#include "base/Prompt.h"
#include "gui/library/ChapterTextFiles.h"
#include "library/PronunciationRules.h"
#include "library/TextFileCodec.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qt::StringLiterals;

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
        benchmark::DoNotOptimize(decodeEditorText(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeEditorText10MB)->Unit(benchmark::kMillisecond);

// 1,000 pronunciation rules over 200,000 words, as bench/pronunciation.sh
// builds them: a rule for every word of the text (each word is replaced), 40
// regular expressions and names the text never holds. The render of such a
// text takes about 90 s of processor time; this is what the rules add to it.
void BM_ApplyThousandRulesTo200kWords(benchmark::State& state)
{
    const QStringList words
        = u"the quick brown fox jumps over a lazy dog while seven wizards quietly judge boxing "
          u"matches under pale moonlight near old rivers and she remembered every letter her "
          u"grandmother wrote about winter mornings in the valley when bread was warm"_s.split(u' ');
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += words[(i * 7919) % words.size()] + (i % 12 == 11 ? u". "_s : u" "_s);
    std::vector<PronunciationRule> rules;
    for (const QString& word : QSet<QString>(words.begin(), words.end()))
        rules.push_back({word, word, PronunciationRule::Kind::Word});
    for (int i = 0; i < 40; ++i)
        rules.push_back({u"(\\d+) ?unit%1\\b"_s.arg(i), u"\\1 units %1"_s.arg(i), PronunciationRule::Kind::Regex});
    for (int i = 0; rules.size() < 1000; ++i)
        rules.push_back({u"Name%1son"_s.arg(i), u"Name %1 son"_s.arg(i), PronunciationRule::Kind::Word});
    for (auto _ : state) {
        // Parsing and checking the list is part of every render.
        const std::optional<PronunciationRules> list = PronunciationRules::fromRules(rules, nullptr);
        benchmark::DoNotOptimize(list->apply(text));
    }
}
BENCHMARK(BM_ApplyThousandRulesTo200kWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nobody to ask while measuring: every question is declined.
class QuietPrompt final : public Prompt
{
public:
    void message(const QString&, const QString&, PromptIcon) override { }
    bool question(const QString&, const QString&, PromptIcon) override { return false; }
    SaveChoice askSaveChanges(const QString&, const QString&) override { return SaveChoice::Cancel; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    void chooseFolder(const QString&, const QString&, QObject*, std::function<void(const QString&)>) override { }
    bool openWithDesktop(const QString&) override { return false; }
    std::optional<DeleteFilesChoice> askDeleteFiles(const DeleteFilesRequest&) override { return std::nullopt; }
};

void BM_LoadTextFile10MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(TenMegabytesOfText());
    file.close();
    QuietPrompt prompt;
    const ChapterTextFiles files(prompt);
    for (auto _ : state) {
        QPlainTextEdit editor;
        files.load(&editor, path);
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
        PcmPipeline pipeline(AudioFormat(rate, 1), AudioFormat(48000, 2));
        for (size_t offset = 0; offset < input.size(); offset += 2205) {
            output.clear();
            pipeline.process(input.data() + offset, 2205, 1.0f, output);
        }
        pipeline.flush(output);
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
