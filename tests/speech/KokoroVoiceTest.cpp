/*
 * Exercises Kokoro neural voices end to end: a Python script builds small test models, and
 * VoiceInstaller or the command-line binary installs them. SpeechService or the same binary then
 * speaks and renders with them. The helpers run external programs and collect their exit status
 * and output, build model folders in script variants, and keep only word-boundary events. Each
 * fixture test works inside a fresh temporary folder with null audio, and its checks read back WAV
 * files, word lists and voice listings. The cases cover speaker naming and language rules, word
 * order and speed, multilingual phonemes, archive installation with chapter rendering and removal,
 * and refusal of malformed models.
 */
#include "SpeechTestSupport.h"

#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "render/RenderFingerprint.h"
#include "support/RecordingPrompt.h"
#include "synthesis/KokoroVoice.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/SpeechService.h"
#include "synthesis/VoiceInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Debian's Python, which has python3-onnx (another python3 may come first on the path).
const QString kPython = u"/usr/bin/python3"_s;
// Both the folder name made in the temporary directory and the name install returns; the listed
// voice names show its hyphens as spaces, as kBella and kGeorge do.
const QString kModel = u"kokoro-test"_s;
const QString kBella = u"af_bella (kokoro test, neural)"_s;
const QString kGeorge = u"bm_george (kokoro test, neural)"_s;

// A status of -1 stands for a process that did not exit normally, so a crash is never mistaken for
// exit code 0 or 1.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the program, waits up to 120000 ms (two minutes), then reads all of stdout and stderr as
// UTF-8; the exit code counts only after a normal exit.
Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// QUILL_CLI_BINARY is a build-time path; install-voice, voices, speak-file, render, remove-voice
// and probe-voice all go through this helper.
Outcome runCli(const QStringList& arguments)
{
    return run(QStringLiteral(QUILL_CLI_BINARY), arguments);
}

// A Kokoro model folder made by the script (see it for the variants); with
// the system's espeak-ng data unless `ownData`, to stay quick to copy.
bool makeModel(const QString& folder, const QStringList& variant = {}, bool ownData = false)
{
    const QStringList data = ownData ? QStringList() : QStringList {u"--no-data"_s};
    const Outcome made = run(
        kPython, QStringList {QStringLiteral(QUILL_TEST_DATA_DIR "/make_kokoro_voice.py"), folder} + variant + data);
    // EXPECT rather than ASSERT because gtest's ASSERT cannot return a bool; callers wrap the
    // result in ASSERT_TRUE so a failed build stops the test, with the script's stderr shown.
    EXPECT_EQ(made.status, 0) << made.err.toStdString();
    return made.status == 0;
}

// Hidden entries are included, so a leftover dot file or partial copy from a refused install also
// makes the folder count as not empty.
QStringList voicesFolderEntries()
{
    return QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Keeps only WordBoundary events, in their original order, so counts and indexes refer to words
// alone.
std::vector<SpeechEvent> wordsOf(const std::vector<SpeechEvent>& events)
{
    std::vector<SpeechEvent> words;
    std::copy_if(events.begin(), events.end(), std::back_inserter(words),
        [](const SpeechEvent& event) { return event.id == SpeechEventId::WordBoundary; });
    return words;
}

// Every path() lies inside m_dir, so SetUp stops the test at once when the temporary folder could
// not be made.
class KokoroVoiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    const VoiceInstaller m_installer {QStringLiteral(QUILL_CLI_BINARY)};
};

TEST(KokoroSpeakerTest, NamesFromTheModelOrTheReleaseAndLanguagesFromTheirPrefix)
{
    const QStringList none;
    struct Name
    {
        QStringList model;
        int count;
        int index;
        QString name;
    };
    // Each row gives the model's own name list, the speaker count, an index and the expected name.
    // Two names for two speakers are used as given; one name for two is ignored. With no list, a
    // count of 11, 53 or 103 selects a known release, e.g. 53 and 28 give "ef_dora"; an unknown
    // count of 7 yields an empty name.
    const Name names[] = {
        {{u"x1"_s, u"x2"_s}, 2, 1, u"x2"_s}, // the model's own list
        {{u"x1"_s}, 2, 1, QString()}, // a list of the wrong length is not taken: unnamed
        {none, 11, 1, u"af_bella"_s}, // kokoro-en-v0_19
        {none, 11, 10, u"bm_lewis"_s},
        {none, 53, 28, u"ef_dora"_s}, // kokoro-multi-lang-v1_0
        {none, 53, 52, u"zm_yunyang"_s},
        {none, 103, 2, u"bf_vale"_s}, // kokoro-multi-lang-v1_1
        {none, 103, 58, u"zm_009"_s},
        {none, 103, 102, u"zm_100"_s},
        {none, 7, 0, QString()},
    };
    for (const Name& c : names)
        EXPECT_EQ(KokoroVoice::speakerName(c.model, c.count, c.index), c.name) << c.count << ' ' << c.index;

    const std::pair<QString, QString> languages[] = {
        {u"af"_s, u"en-us"_s},
        {u"am_adam"_s, u"en-us"_s},
        {u"bf_emma"_s, u"en-gb"_s},
        {u"ef_dora"_s, u"es"_s},
        {u"ff_siwis"_s, u"fr"_s},
        {u"hm_psi"_s, u"hi"_s},
        {u"if_sara"_s, u"it"_s},
        {u"jf_nezumi"_s, u"ja"_s},
        {u"pm_santa"_s, u"pt-br"_s},
        {u"zf_001"_s, u"zh"_s},
        {u"speaker 3"_s, u"xx"_s},
        {u"xf_other"_s, u"xx"_s},
        {u"a"_s, u"xx"_s},
        {u"afx"_s, u"xx"_s},
    };
    // The language comes from a prefix that is either the whole name of two letters or two letters
    // then an underscore; its first letter picks the language, so "afx", "a", "xf_other" and
    // "speaker 3" all fall back to the given "xx".
    for (const auto& [speaker, language] : languages)
        EXPECT_EQ(KokoroVoice::languageOf(speaker, u"xx"_s), language) << speaker.toStdString();
    // espeak-ng's names for the multilingual models (it has no "en-gb" and no "zh").
    EXPECT_EQ(KokoroVoice::phonemeVoiceOf(u"en-gb"_s), u"en"_s);
    EXPECT_EQ(KokoroVoice::phonemeVoiceOf(u"zh"_s), u"cmn"_s);
    // A language with no mapping falls back to en-us.
    EXPECT_EQ(KokoroVoice::phonemeVoiceOf(u"tlh"_s), u"en-us"_s);
}

TEST_F(KokoroVoiceTest, EachSpeakerIsAVoiceThatSpeaksWithWordsInOrderAtItsSpeed)
{
    ASSERT_TRUE(makeModel(path(kModel)));
    QString error;
    // install returns the installed folder name, or an empty string with error filled in when it
    // refuses.
    ASSERT_EQ(m_installer.install(path(kModel), &error), kModel) << error.toStdString();
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->problems().isEmpty()) << service->problems().join(u'\n').toStdString();
    const VoiceToken* bella = service->voiceByName(kBella);
    const VoiceToken* george = service->voiceByName(kGeorge);
    ASSERT_NE(bella, nullptr);
    ASSERT_NE(george, nullptr);
    // A speaker's id is the model name, '#', and its index in the speaker table.
    EXPECT_EQ(bella->id, u"kokoro-test#0"_s);
    EXPECT_EQ(george->id, u"kokoro-test#1"_s);
    EXPECT_EQ(bella->language, u"en-us"_s);
    EXPECT_EQ(george->language, u"en-gb"_s);
    EXPECT_EQ(george->engine, u"neural"_s);
    EXPECT_EQ(george->sampleRate, 24000);
    // Chosen as on a page: by the start of the name.
    EXPECT_EQ(service->voiceMatching(u"bm_george"_s), george);

    const AudioFormat native(24000, 1);
    const QString first = u"Hello world. "_s;
    const QString text = first + u"This second sentence is a good deal longer than the first."_s;
    service->setVoice(george);
    // The first sentence rendered alone gives the frame count at which the second sentence must
    // begin in the full text.
    renderToFile(*service, first, path(u"first.wav"_s), native);
    const std::vector<SpeechEvent> words = wordsOf(renderToFile(*service, text, path(u"george.wav"_s), native));
    // Two words in "Hello world." plus eleven in the second sentence make 13, so words[2] is
    // "This".
    ASSERT_EQ(words.size(), 13u);
    for (size_t i = 1; i < words.size(); ++i) {
        EXPECT_GT(words[i].wordPos, words[i - 1].wordPos);
        // Text positions rise strictly, while frames only must not go back.
        EXPECT_GE(words[i].streamFrame, words[i - 1].streamFrame);
    }
    EXPECT_EQ(text.mid(words[2].wordPos, words[2].wordLen), u"This"_s);
    EXPECT_EQ(words[2].streamFrame, quint64(readWav(path(u"first.wav"_s)).frames)); // the sentence starts there
    // The other speaker of the same model: the same phonemes, its own style (louder, here).
    service->setVoice(bella);
    EXPECT_EQ(wordsOf(renderToFile(*service, text, path(u"bella.wav"_s), native)).size(), 13u);
    const WavInfo georgeInfo = readWav(path(u"george.wav"_s));
    const WavInfo bellaInfo = readWav(path(u"bella.wav"_s));
    EXPECT_EQ(bellaInfo.frames, georgeInfo.frames);
    // Same phonemes give the same length; the tolerance is 5% of the louder peak.
    EXPECT_NEAR(bellaInfo.peak, 2 * georgeInfo.peak, 0.05 * bellaInfo.peak);
    // Three times as fast at the top speed, through the runtime's speed.
    service->setRate(10);
    renderToFile(*service, text, path(u"fast.wav"_s), native);
    // Allows a 10% margin around one third of the normal-speed length.
    EXPECT_NEAR(readWav(path(u"fast.wav"_s)).seconds() * 3, bellaInfo.seconds(), bellaInfo.seconds() * 0.1);

    // A model that names no speakers (and is no release we know): numbered, in the model's language.
    ASSERT_TRUE(makeModel(path(u"kokoro-unnamed"_s), {u"--no-names"_s, u"--speakers"_s, u"3"_s}));
    ASSERT_EQ(m_installer.install(path(u"kokoro-unnamed"_s), &error), u"kokoro-unnamed"_s) << error.toStdString();
    const Outcome listed = runCli({u"voices"_s});
    // Each listed voice is a tab-separated line of name, language and engine.
    EXPECT_TRUE(listed.out.contains(u"speaker 3 (kokoro unnamed, neural)\ten-us\tneural\n"_s))
        << listed.out.toStdString();
}

TEST_F(KokoroVoiceTest, AMultilingualModelSpeaksEachSpeakerInTheLanguageOfItsName)
{
    ASSERT_TRUE(makeModel(path(u"kokoro-multi"_s),
        {u"--multilingual"_s, u"--speakers"_s, u"3"_s, u"--names"_s, u"af_heart,ef_dora,zf_xiaoxiao"_s}));
    QString error;
    ASSERT_EQ(m_installer.install(path(u"kokoro-multi"_s), &error), u"kokoro-multi"_s) << error.toStdString();
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    const QString languages[] = {u"en-us"_s, u"es"_s, u"zh"_s};
    QList<qint64> frames;
    // Speaker 0 comes back last to show the language follows the current voice rather than the
    // previously used one; frames.size() in the file name keeps its two renderings apart.
    for (int speaker : {0, 1, 2, 0}) {
        const VoiceToken* voice = service->voiceById(u"kokoro-multi#%1"_s.arg(speaker));
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->language, languages[speaker]);
        service->setVoice(voice);
        const QString file = path(u"speaker%1-%2.wav"_s.arg(speaker).arg(frames.size()));
        const QString text = u"Buenos dias amigos, esto es una prueba larga."_s;
        // The Spanish text is eight words for every speaker, whatever the phoneme language.
        EXPECT_EQ(wordsOf(renderToFile(*service, text, file, AudioFormat(24000, 1))).size(), 8u);
        frames << readWav(file).frames;
    }
    // Each speaker's text becomes its own language's phonemes (of another count);
    // back to the first speaker, its language again.
    EXPECT_NE(frames[1], frames[0]);
    EXPECT_NE(frames[2], frames[0]);
    // Only a language change alters the length here, so the repeat of speaker 0 must match the
    // first take exactly.
    EXPECT_EQ(frames[3], frames[0]);
}

TEST_F(KokoroVoiceTest, AnArchiveInstallsSpeaksAndRendersChaptersAndGoesWithAllItsSpeakers)
{
    // As released: a .tar.bz2 of the folder, the quantized model's name.
    ASSERT_TRUE(makeModel(path(u"pack/kokoro-int8-test"_s), {u"--int8"_s}, true));
    // -C makes the folder the archive's top entry, and -j compresses with bzip2.
    ASSERT_EQ(
        run(u"tar"_s, {u"-cjf"_s, path(u"kokoro-int8-test.tar.bz2"_s), u"-C"_s, path(u"pack"_s), u"kokoro-int8-test"_s})
            .status,
        0);
    const Outcome installed = runCli({u"install-voice"_s, path(u"kokoro-int8-test.tar.bz2"_s)});
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    // Installing prints one line per speaker: the voice name, a tab, then the id.
    EXPECT_EQ(installed.out,
        u"af_bella (kokoro int8 test, neural)\tkokoro-int8-test#0\n"
        "bm_george (kokoro int8 test, neural)\tkokoro-int8-test#1\n"_s);
    EXPECT_TRUE(QFileInfo(NeuralVoice::voicesFolder() + u"/kokoro-int8-test/espeak-ng-data/phontab"_s).isFile());
    const Outcome listed = runCli({u"voices"_s});
    EXPECT_TRUE(listed.out.contains(u"bm_george (kokoro int8 test, neural)\ten-gb\tneural\n"_s))
        << listed.out.toStdString();

    QFile text(path(u"text.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Good morning. The train leaves at nine, from platform two.");
    text.close();
    const Outcome spoken = runCli({u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"out.wav"_s), u"--voice"_s,
        u"bm_george"_s, u"--words"_s, path(u"words.tsv"_s)});
    ASSERT_EQ(spoken.status, 0) << spoken.err.toStdString();
    QFile words(path(u"words.tsv"_s));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    QStringList spokenWords;
    qint64 lastMs = -1;
    // Each line of words.tsv starts with a time in ms and holds the word from the fourth column;
    // times must never decrease.
    for (const QString& line : QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_GE(line.section(u'\t', 0, 0).toLongLong(), lastMs);
        lastMs = line.section(u'\t', 0, 0).toLongLong();
        spokenWords << line.section(u'\t', 3);
    }
    // Punctuation is not part of any word.
    EXPECT_EQ(spokenWords.join(u' '), u"Good morning The train leaves at nine from platform two"_s);
    // Well above silence, so the file holds speech and not just a header.
    EXPECT_GT(readWav(path(u"out.wav"_s)).peak, 4000);

    // Chapters of a library choose a speaker each; "render" makes their audio with it.
    const QString data = path(u"quill.dat"_s);
    const QString conf = path(u"quill.cnf"_s);
    // The upper-case name checks that chapter voice names match regardless of case; the third
    // voice lies outside the model, so its chapter must outlive the removal.
    const QStringList voices {
        u"af_bella (kokoro int8 test, neural)"_s, u"BM_GEORGE (KOKORO INT8 TEST, NEURAL)"_s, u"English (America)"_s};
    {
        RecordingPrompt prompt;
        Document document(prompt, nullptr, DocumentPaths {data, conf});
        reportDocumentProblemsTo(document, prompt);
        Book book;
        book.bk_title = u"Book"_s;
        for (int i = 0; i < int(voices.size()); ++i) {
            Chapter chapter;
            chapter.ch_title = u"Chapter %1"_s.arg(i);
            chapter.ch_voice_name = voices[i];
            chapter.ch_input_txt = path(u"text.txt"_s);
            chapter.ch_output_file = path(u"chapter%1.wav"_s.arg(i));
            book.chapters.push_back(chapter);
        }
        document.library().books = {book};
        ASSERT_TRUE(document.writeDataFile());
    }
    const QStringList options {u"--library"_s, data, u"--conf"_s, conf};
    // "0" selects the only book, rendered with two jobs at once.
    const Outcome rendered = runCli(QStringList {u"render"_s, u"0"_s, u"--jobs"_s, u"2"_s} + options);
    ASSERT_EQ(rendered.status, 0) << rendered.err.toStdString();
    // Each chapter's recorded voice id shows which speaker actually rendered it.
    const QString made[] = {u"kokoro-int8-test#0"_s, u"kokoro-int8-test#1"_s, u"gmw/en-US"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RenderFingerprint::recordedVoiceId(path(u"chapter%1.wav"_s.arg(i))), made[i]) << i;
        EXPECT_GT(readWav(path(u"chapter%1.wav"_s.arg(i))).frames, 24000) << i;
    }

    // Removing the model removes every speaker; the chapters of either go out of date.
    const Outcome removed = runCli(QStringList {u"remove-voice"_s, u"kokoro-int8-test"_s} + options);
    ASSERT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_TRUE(removed.out.contains(u"2 chapter(s) use this voice"_s)) << removed.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(RenderFingerprint::sidecarPath(path(u"chapter0.wav"_s))));
    EXPECT_FALSE(QFileInfo::exists(RenderFingerprint::sidecarPath(path(u"chapter1.wav"_s))));
    EXPECT_TRUE(QFileInfo::exists(RenderFingerprint::sidecarPath(path(u"chapter2.wav"_s))));
    EXPECT_FALSE(runCli({u"voices"_s}).out.contains(u"kokoro"_s));
    EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();
}

TEST_F(KokoroVoiceTest, FilesTheRuntimeWouldDieOnAreRefusedWithTheReasonAndNothingInstalled)
{
    struct Case
    {
        QString name;
        QStringList variant;
        QString message;
    };
    // Each case pairs a script variant with a fragment of the refusal message expected from
    // install.
    const Case cases[] = {
        {u"short-table"_s, {u"--bad-voices"_s},
            u"voices.bin (1043456 bytes) is not a table of speakers of 510 \u00d7 256"_s},
        {u"no-espeak-key"_s, {u"--missing"_s, u"has_espeak"_s}, u"lacks the metadata \"has_espeak\""_s},
        {u"no-style"_s, {u"--missing"_s, u"style_dim"_s}, u"lacks the metadata \"style_dim\""_s},
        {u"no-rate"_s, {u"--missing"_s, u"sample_rate"_s}, u"lacks the metadata \"sample_rate\""_s},
        {u"no-speakers"_s, {u"--missing"_s, u"n_speakers"_s}, u"lacks the metadata \"n_speakers\""_s},
        {u"not-kokoro"_s, {u"--missing"_s, u"model_type"_s},
            u"model.onnx beside voices.bin is not a Kokoro voice model"_s},
        {u"no-tokens"_s, {u"--no-tokens"_s}, u"The voice has no readable tokens.txt"_s},
        {u"negative-version"_s, {u"--set"_s, u"version=-2"_s}, u"states no usable sample rate"_s},
        {u"extra-speaker"_s, {}, u"voices.bin holds 3 speakers, but the model has 2"_s},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(makeModel(path(c.name), c.variant));
        // 510 × 256 values of four bytes each add one more whole block of the table's shape, so
        // the file size still fits the table while its speaker count (3) disagrees with the
        // model's 2.
        if (c.name == u"extra-speaker"_s) {
            // A whole speaker too many: a table of another release.
            QFile table(path(c.name + u"/voices.bin"_s));
            ASSERT_TRUE(table.open(QIODevice::Append));
            table.write(QByteArray(510 * 256 * 4, '\0'));
        }
        QString error;
        EXPECT_TRUE(m_installer.install(path(c.name), &error).isEmpty()) << c.name.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << c.name.toStdString() << ": " << error.toStdString();
        // Refused before the runtime saw it: not the checking process's last words.
        EXPECT_FALSE(error.contains(u"runtime cannot use"_s)) << error.toStdString();
    }
    // No refused case leaves anything behind in the voices folder.
    EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();
    // The checking process itself refuses them as well, without dying.
    const Outcome probed = runCli({u"probe-voice"_s, path(u"short-table"_s)});
    // Exit code 1 from a normal exit, not the -1 that run gives for a crash.
    EXPECT_EQ(probed.status, 1);
    EXPECT_TRUE(probed.err.contains(u"is not a table of speakers"_s)) << probed.err.toStdString();

    // A table changed after the installation is not loaded (the runtime would end the program).
    ASSERT_TRUE(makeModel(path(kModel)));
    QString error;
    ASSERT_EQ(m_installer.install(path(kModel), &error), kModel) << error.toStdString();
    QFile table(NeuralVoice::voicesFolder() + u'/' + kModel + u"/voices.bin"_s);
    ASSERT_TRUE(table.open(QIODevice::Append));
    // Four bytes more make the installed table differ from what was checked at install time, so
    // the service drops both speakers and reports one problem asking for reinstallation.
    table.write("xxxx");
    table.close();
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->voiceByName(kBella), nullptr);
    ASSERT_EQ(service->problems().size(), 1);
    EXPECT_TRUE(service->problems().front().contains(u"install it again"_s));
}

} // namespace
