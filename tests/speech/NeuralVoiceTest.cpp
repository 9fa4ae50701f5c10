/*
 * Tests neural voices end to end: splitting text into sentence segments with word offsets,
 * readable names from voice folder names, loading the neural runtime, installing and removing
 * voices, and speaking with them through SpeechService and the command-line binary. Each fixture
 * test starts with null audio and its own temporary directory. Voice folders are built by a Python
 * script run as a separate process and then installed with VoiceInstaller. In every test the
 * service is created only after the install. The speaking tests check three things: word events
 * follow the text's order, their stream frames never go back, and a refused install leaves nothing
 * in the voices folder.
 */
#include "SpeechTestSupport.h"

#include "audio/WavFileStream.h"
#include "synthesis/NeuralEngine.h"
#include "synthesis/NeuralRuntime.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/SentenceSplitter.h"
#include "synthesis/SpeechService.h"
#include "synthesis/VoiceInstaller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The folder name of the test voice; installTestVoice expects the installer to return exactly this
// as the voice's id.
const QString kTestVoice = u"en_US-test-medium"_s;
// Debian's Python, which has python3-onnx (another python3 may come first on the path).
const QString kPython = u"/usr/bin/python3"_s;
// What NeuralVoice::readableName makes of kTestVoice: the first two dash-separated parts and
// "(neural)", with the quality suffix dropped.
const QString kTestVoiceName = u"en_US test (neural)"_s;

// The result of a child process: its exit code, or -1 when it did not exit normally, with stdout
// and stderr decoded as UTF-8.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the program and waits up to two minutes for it to finish before reading everything it
// wrote.
Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Runs the program's command-line binary, whose path QUILL_CLI_BINARY fixes at build time.
Outcome runCli(const QStringList& arguments)
{
    return run(QStringLiteral(QUILL_CLI_BINARY), arguments);
}

// Builds a voice folder with the test model (see the script for the variants).
bool makeVoice(const QString& folder, const QStringList& variant = {})
{
    // The script gets the target folder first, then any variant flags, so an empty variant builds
    // the ordinary test voice.
    const Outcome made
        = run(kPython, QStringList {QStringLiteral(QUILL_TEST_DATA_DIR "/make_test_voice.py"), folder} + variant);
    // EXPECT rather than ASSERT because this helper returns a value; callers ASSERT on the
    // returned bool, and the script's stderr shows up in the failure.
    EXPECT_EQ(made.status, 0) << made.err.toStdString();
    return made.status == 0;
}

// Hidden entries are listed too, so that leftover dot files or temporary folders from a failed
// install would also appear; an empty list means nothing was left behind.
QStringList voicesFolderEntries()
{
    return QDir(NeuralVoice::voicesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Keeps only the WordBoundary events, in their original order, dropping the sentence and
// end-of-stream events.
std::vector<SpeechEvent> wordsOf(const std::vector<SpeechEvent>& events)
{
    std::vector<SpeechEvent> words;
    std::copy_if(events.begin(), events.end(), std::back_inserter(words),
        [](const SpeechEvent& event) { return event.id == SpeechEventId::WordBoundary; });
    return words;
}

class NeuralVoiceTest : public testing::Test
{
protected:
    // Null audio lets tests play "in real time" without a sound device; a temporary directory that
    // cannot be made stops the test at once.
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Installs the test voice as a user would; its folder name.
    QString installTestVoice(const QString& name = kTestVoice)
    {
        // The voice is built under "made/" so that the source folder and the installed copy are
        // never the same path.
        if (!makeVoice(path(u"made/"_s + name)))
            return {};
        QString error;
        // install returns the installed voice's id, or an empty string with the reason in error.
        const QString id = m_installer.install(path(u"made/"_s + name), &error);
        EXPECT_FALSE(id.isEmpty()) << error.toStdString();
        return id;
    }

    QTemporaryDir m_dir;
    const VoiceInstaller m_installer {QStringLiteral(QUILL_CLI_BINARY)};
};

// Each case gives a long-sentence limit and the segment texts and word count it should produce.
// Every word must fall inside its segment, and positions must rise strictly across the whole text.
TEST(SentenceSplitterTest, SentencesLongOnesAtCommasAndEveryWordOnce)
{
    struct Case
    {
        QString text;
        qint32 longSentence;
        QStringList segments;
        int words;
    };
    // With a limit of 20 the second text is cut after each comma. The decimal point in "3.5" does
    // not end a sentence. Punctuation alone, or an empty string, yields no segments at all.
    const Case cases[] = {
        {u"Hello world. This is two."_s, 200, {u"Hello world. "_s, u"This is two."_s}, 5},
        {u"One two three, four five six, seven eight."_s, 20,
            {u"One two three,"_s, u" four five six,"_s, u" seven eight."_s}, 8},
        {u"It costs 3.5 euros. Really?"_s, 200, {u"It costs 3.5 euros. "_s, u"Really?"_s}, 5},
        {u"... -- !"_s, 200, {}, 0},
        {QString(), 200, {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<TextSegment> segments = splitIntoSegments(c.text, c.longSentence);
        QStringList texts;
        int words = 0;
        // Kept across segments, not reset per segment, so a word counted in two segments would
        // fail the greater-than check.
        qint32 lastWord = -1;
        for (const TextSegment& segment : segments) {
            texts << c.text.mid(segment.position, segment.length);
            for (const TextSegment::Word& word : segment.words) {
                EXPECT_GT(word.position, lastWord) << c.text.toStdString();
                EXPECT_GE(word.position, segment.position);
                EXPECT_LE(word.position + word.length, segment.position + segment.length);
                lastWord = word.position;
                ++words;
            }
            // Offsets for a segment spread over 1000 frames: the first word at 0, none going back,
            // and the last before the end.
            const std::vector<quint64> offsets = segment.wordOffsets(1000);
            ASSERT_EQ(offsets.size(), segment.words.size());
            EXPECT_EQ(offsets.front(), 0u);
            EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
            EXPECT_LT(offsets.back(), 1000u);
        }
        EXPECT_EQ(texts, c.segments) << c.text.toStdString();
        EXPECT_EQ(words, c.words) << c.text.toStdString();
    }
}

// The quality suffix (low, medium, high, x_low) and a "vits-piper-" prefix are dropped. A name
// with no dash, even one that equals a quality word, is kept whole.
TEST(NeuralVoiceNameTest, ReadableNamesFromFolderNames)
{
    const std::pair<QString, QString> cases[] = {
        {u"en_US-lessac-medium"_s, u"en_US lessac (neural)"_s},
        {u"vits-piper-de_DE-thorsten-high"_s, u"de_DE thorsten (neural)"_s},
        {u"en_GB-alba-x_low"_s, u"en_GB alba (neural)"_s},
        {u"myvoice"_s, u"myvoice (neural)"_s},
        {u"medium"_s, u"medium (neural)"_s},
    };
    for (const auto& [folder, name] : cases)
        EXPECT_EQ(NeuralVoice::readableName(folder), name) << folder.toStdString();
}

TEST(NeuralRuntimeTest, OnlyTheExpectedVersionLoads)
{
    QString error;
    // The first call reports why loading failed, if it did; the second call, without an error
    // pointer, must then return the same working runtime.
    EXPECT_NE(NeuralRuntime::instance(&error), nullptr) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(NeuralRuntime::instance()->versionString()), u"1.13.4"_s);

    // A runtime folder of another version is refused with a message naming both versions; an empty
    // folder fails with the general load message instead.
    EXPECT_EQ(NeuralRuntime::load(QStringLiteral(QUILL_FAKE_NEURAL_RUNTIME_DIR), &error), nullptr);
    EXPECT_TRUE(error.contains(u"version 1.12.0; Quillomat needs version 1.13.4"_s)) << error.toStdString();
    QTemporaryDir empty;
    EXPECT_EQ(NeuralRuntime::load(empty.path(), &error), nullptr);
    EXPECT_TRUE(error.startsWith(u"The neural voice runtime could not be loaded"_s)) << error.toStdString();
}

TEST_F(NeuralVoiceTest, AnInstalledVoiceSpeaksWithWordsInOrderAndExactSentenceStarts)
{
    ASSERT_EQ(installTestVoice(), kTestVoice);
    // The service is created only after the install, so its voice list includes the new voice.
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    const VoiceToken* voice = service->voiceByName(kTestVoiceName);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->engine, u"neural"_s);
    EXPECT_EQ(voice->language, u"en-us"_s);
    // The model's own sample rate; the output format below matches it so that no resampling shifts
    // frame counts.
    EXPECT_EQ(voice->sampleRate, 22050);
    EXPECT_TRUE(service->problems().isEmpty()) << service->problems().join(u'\n').toStdString();
    // Installing a voice does not change the default one.
    EXPECT_EQ(service->voices().front()->name, u"English (America)"_s);
    service->setVoice(voice);

    // At the voice's own rate, so that frames are the model's samples.
    const AudioFormat native(22050, 1);
    const QString first = u"Hello world. "_s;
    const QString text = first + u"This second sentence is a good deal longer than the first."_s;
    // The first sentence alone gives the frame count at which the second sentence must start in
    // the longer render.
    renderToFile(*service, first, path(u"first.wav"_s), native);
    const std::vector<SpeechEvent> events = renderToFile(*service, text, path(u"both.wav"_s), native);
    const std::vector<SpeechEvent> words = wordsOf(events);
    // Two words in the first sentence and eleven in the second.
    ASSERT_EQ(words.size(), 13u);
    ASSERT_EQ(events.back().id, SpeechEventId::EndInputStream);
    qint32 lastPosition = -1;
    quint64 lastFrame = 0;
    for (const SpeechEvent& word : words) {
        EXPECT_GT(word.wordPos, lastPosition);
        EXPECT_GE(word.streamFrame, lastFrame);
        lastPosition = word.wordPos;
        lastFrame = word.streamFrame;
    }
    // Word 2 is the first word of the second sentence, so its position and frame mark where the
    // two sentences meet.
    EXPECT_EQ(text.mid(words[2].wordPos, words[2].wordLen), u"This"_s);
    const WavInfo firstInfo = readWav(path(u"first.wav"_s));
    const WavInfo bothInfo = readWav(path(u"both.wav"_s));
    EXPECT_EQ(words[0].streamFrame, 0u);
    EXPECT_EQ(words[2].streamFrame, quint64(firstInfo.frames)); // the second sentence starts exactly there
    EXPECT_GT(bothInfo.frames, 4 * firstInfo.frames); // the length follows the text
    // A peak above 8000 shows the file holds speech, not near-silence.
    EXPECT_GT(bothInfo.peak, 8000);

    // Three times as fast at the top speed; resampled to any output rate.
    service->setRate(10);
    renderToFile(*service, text, path(u"fast.wav"_s), AudioFormat(48000, 2));
    const WavInfo fast = readWav(path(u"fast.wav"_s));
    EXPECT_EQ(fast.sampleRate, 48000);
    // For example, if the normal render lasts 3.0 s, the fast one must last between 0.9 and 1.1 s.
    EXPECT_NEAR(fast.seconds() * 3, bothInfo.seconds(), bothInfo.seconds() * 0.1);
}

TEST_F(NeuralVoiceTest, StopEndsSpeechWithinASentence)
{
    ASSERT_EQ(installTestVoice(), kTestVoice);
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    service->setVoice(service->voiceByName(kTestVoiceName));
    QString text;
    // 400 sentences take minutes to play through null audio heard in real time, so speech is
    // certainly still running when purge is called.
    for (int i = 0; i < 400; ++i)
        text += u"This is sentence number %1 of a long chapter. "_s.arg(i);
    // Into the (null) audio device, heard in real time: minutes of speech.
    service->setInterest(true, true);
    ASSERT_GT(service->speak(text), 0);
    int heard = 0;
    // Waits at most 1000 × 10 ms = 10 s for three events, which proves speech is under way before
    // it is stopped.
    for (int i = 0; i < 1000 && heard < 3; ++i) {
        if (service->takeEvent())
            ++heard;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(heard, 3);
    const QElapsedTimer stopping = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // purge must stop the service within 2 s of being called, although waitUntilDone allows up to
    // 10 s.
    service->purge();
    ASSERT_TRUE(service->waitUntilDone(10000));
    EXPECT_LT(stopping.elapsed(), 2000);
    EXPECT_FALSE(service->status().running);
    // Nothing more of the long text is heard: a text spoken afterwards comes
    // through the same stream, so once it is done whatever the long text
    // could still have sent has come before it.
    const qint64 again = service->speak(u"Again."_s);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(service->waitUntilDone(10000));
    // Drains every queued event until takeEvent returns nothing.
    while (const std::optional<SpeechEvent> event = service->takeEvent())
        EXPECT_EQ(event->itemId, quint64(again)) << "event of the stopped text at frame " << event->streamFrame;
}

TEST_F(NeuralVoiceTest, VoicesInstallFromArchivesAndRemove)
{
    // tar archives the voice with its own top folder, so the archive holds "en_GB-packed-low/…".
    ASSERT_TRUE(makeVoice(path(u"pack/en_GB-packed-low"_s)));
    ASSERT_EQ(
        run(u"tar"_s, {u"-cjf"_s, path(u"en_GB-packed-low.tar.bz2"_s), u"-C"_s, path(u"pack"_s), u"en_GB-packed-low"_s})
            .status,
        0);
    ASSERT_TRUE(makeVoice(path(u"flat/model"_s)));
    // zip -j stores the two files flat, with no folder, so the installer must name the voice after
    // the archive.
    ASSERT_EQ(run(u"zip"_s,
                  {u"-jq"_s, path(u"de_DE-zipped-medium.zip"_s), path(u"flat/model/model.onnx"_s),
                      path(u"flat/model/tokens.txt"_s)})
                  .status,
        0);
    QString error;
    EXPECT_EQ(m_installer.install(path(u"en_GB-packed-low.tar.bz2"_s), &error), u"en_GB-packed-low"_s)
        << error.toStdString();
    // An archive of the files alone is named after the archive.
    EXPECT_EQ(m_installer.install(path(u"de_DE-zipped-medium.zip"_s), &error), u"de_DE-zipped-medium"_s)
        << error.toStdString();
    // Installing the same archive a second time returns an empty id and reports the voice as
    // already installed.
    EXPECT_TRUE(m_installer.install(path(u"en_GB-packed-low.tar.bz2"_s), &error).isEmpty());
    EXPECT_TRUE(error.contains(u"already installed"_s)) << error.toStdString();

    const Outcome listed = runCli({u"voices"_s});
    // The CLI lists name, language and engine separated by tabs; the language comes from the
    // model, which is why the de_DE voice also lists en-us.
    EXPECT_TRUE(listed.out.contains(u"en_GB packed (neural)\ten-us\tneural\n"_s)) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(u"de_DE zipped (neural)\ten-us\tneural\n"_s));
    // QDir sorts by name, so the zipped voice comes first.
    EXPECT_EQ(voicesFolderEntries(), (QStringList {u"de_DE-zipped-medium"_s, u"en_GB-packed-low"_s}));

    EXPECT_TRUE(m_installer.remove(u"en_GB-packed-low"_s, &error)) << error.toStdString();
    // A name that climbs out of the voices folder is refused; removing an already-removed voice
    // fails too.
    EXPECT_FALSE(m_installer.remove(u"../voices"_s, &error));
    EXPECT_FALSE(m_installer.remove(u"en_GB-packed-low"_s, &error));
    EXPECT_EQ(voicesFolderEntries(), QStringList {u"de_DE-zipped-medium"_s});
    EXPECT_FALSE(runCli({u"voices"_s}).out.contains(u"packed"_s));
}

TEST_F(NeuralVoiceTest, AVoiceAsPiperPublishesItIsPreparedAndSpeaks)
{
    // A model without metadata beside its .onnx.json, no tokens.txt.
    ASSERT_TRUE(makeVoice(path(u"en_GB-published-medium"_s), {u"--as-published"_s}));
    // Confirms that the published form really lacks tokens.txt before installing, so that
    // preparing it is what the test exercises.
    ASSERT_FALSE(QFileInfo::exists(path(u"en_GB-published-medium/tokens.txt"_s)));
    QString error;
    ASSERT_EQ(m_installer.install(path(u"en_GB-published-medium"_s), &error), u"en_GB-published-medium"_s)
        << error.toStdString();
    // The user's folder is left as it was.
    EXPECT_FALSE(QFileInfo::exists(path(u"en_GB-published-medium/tokens.txt"_s)));
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    const VoiceToken* voice = service->voiceByName(u"en_GB published (neural)"_s);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->language, u"en-us"_s);
    service->setVoice(voice);
    const std::vector<SpeechEvent> events
        = renderToFile(*service, u"Mind the gap."_s, path(u"published.wav"_s), AudioFormat(22050, 1));
    // Three words: "Mind", "the", "gap".
    EXPECT_EQ(wordsOf(events).size(), 3u);
    // More than 5000 frames at 22050 Hz is a bit over 0.2 s of audio.
    EXPECT_GT(readWav(path(u"published.wav"_s)).frames, 5000);
}

TEST_F(NeuralVoiceTest, BadVoicesAreRefusedAndLeaveNothingBehind)
{
    struct Case
    {
        QString name;
        QStringList variant;
        QString message;
    };
    // Each script variant breaks the voice in one way; the installer must refuse it with the
    // matching message.
    const Case cases[] = {
        {u"broken"_s, {u"--broken-model"_s}, u"is not a readable ONNX model"_s},
        {u"garbage"_s, {u"--garbage-tokens"_s}, u"Line 2 of the voice's tokens.txt is not a symbol and a number"_s},
        {u"misfit"_s, {u"--tokens-beyond-model"_s}, u"tokens.txt does not fit its model"_s},
        {u"other"_s, {u"--not-piper"_s}, u"is not a Piper (VITS) voice model"_s},
    };
    // One error string is reused; each check only needs its own message to be somewhere in it.
    QString error;
    for (const Case& c : cases) {
        ASSERT_TRUE(makeVoice(path(c.name), c.variant));
        EXPECT_TRUE(m_installer.install(path(c.name), &error).isEmpty()) << c.name.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << c.name.toStdString() << ": " << error.toStdString();
    }
    // An empty folder has no model, and an empty plain file is neither a folder nor a recognised
    // archive.
    ASSERT_TRUE(QDir().mkpath(path(u"empty"_s)));
    EXPECT_TRUE(m_installer.install(path(u"empty"_s), &error).isEmpty());
    EXPECT_TRUE(error.contains(u"has no model"_s)) << error.toStdString();
    QFile notAVoice(path(u"voice.txt"_s));
    ASSERT_TRUE(notAVoice.open(QIODevice::WriteOnly));
    notAVoice.close();
    EXPECT_TRUE(m_installer.install(path(u"voice.txt"_s), &error).isEmpty());
    EXPECT_TRUE(error.contains(u"neither a voice folder nor"_s)) << error.toStdString();
    // An archive whose entries climb out of the folder.
    ASSERT_EQ(
        run(kPython,
            {u"-c"_s,
                u"import tarfile,sys\nt=tarfile.open(sys.argv[1],'w:bz2')\nt.add(sys.argv[2],'../escaped.txt')\n"_s,
                path(u"evil.tar.bz2"_s), path(u"voice.txt"_s)})
            .status,
        0);
    EXPECT_TRUE(m_installer.install(path(u"evil.tar.bz2"_s), &error).isEmpty());
    EXPECT_TRUE(error.contains(u"holds a file outside its own folder"_s)) << error.toStdString();
    // After all these refusals, nothing may be in the voices folder and nothing may have been
    // written beside it.
    EXPECT_TRUE(voicesFolderEntries().isEmpty()) << voicesFolderEntries().join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(NeuralVoice::voicesFolder() + u"/../escaped.txt"_s));

    // A folder put there by hand was never checked: listed as a problem, not as a voice.
    ASSERT_TRUE(makeVoice(NeuralVoice::voicesFolder() + u"/en_US-unchecked-low"_s));
    const auto service = SpeechService::create();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->voiceByName(u"en_US unchecked (neural)"_s), nullptr);
    // Exactly one problem is reported, for this folder, and the built-in voice still loads.
    ASSERT_EQ(service->problems().size(), 1);
    EXPECT_TRUE(service->problems().front().contains(u"install it again"_s));
    EXPECT_NE(service->voiceByName(u"English (America)"_s), nullptr);
}

TEST_F(NeuralVoiceTest, TheCommandLineInstallsAndSpeaksWithWords)
{
    ASSERT_TRUE(makeVoice(path(kTestVoice)));
    const Outcome installed = runCli({u"install-voice"_s, path(kTestVoice)});
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    // install-voice prints the readable name and the id, separated by a tab, on one line.
    EXPECT_EQ(installed.out, kTestVoiceName + u'\t' + kTestVoice + u'\n');
    QFile text(path(u"text.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Good morning. The train leaves at nine, from platform two.");
    text.close();
    // Speaks to MP3 at the named quality, writing the word times to a tab-separated file.
    const Outcome spoken = runCli({u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"out.mp3"_s), u"--voice"_s,
        kTestVoiceName, u"--words"_s, path(u"words.tsv"_s), u"--quality"_s, u"44kHz 16 Bit Stereo"_s});
    ASSERT_EQ(spoken.status, 0) << spoken.err.toStdString();
    QFile words(path(u"words.tsv"_s));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList spokenWords;
    qint64 lastMs = -1;
    for (const QString& line : lines) {
        // Field 0 is a millisecond time that never decreases; field 3 to the end of the line is
        // the spoken word.
        EXPECT_GE(line.section(u'\t', 0, 0).toLongLong(), lastMs);
        lastMs = line.section(u'\t', 0, 0).toLongLong();
        spokenWords << line.section(u'\t', 3);
    }
    // The word file holds words only, so the commas and full stops of the text do not appear.
    EXPECT_EQ(spokenWords.join(u' '), u"Good morning The train leaves at nine from platform two"_s);
    EXPECT_GT(QFileInfo(path(u"out.mp3"_s)).size(), 1000);

    const Outcome removed = runCli({u"remove-voice"_s, kTestVoice});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    // Once its voice is removed, speak-file must fail and must not write the output file.
    const Outcome gone = runCli(
        {u"speak-file"_s, path(u"text.txt"_s), u"--out"_s, path(u"again.wav"_s), u"--voice"_s, kTestVoiceName});
    EXPECT_NE(gone.status, 0);
    EXPECT_FALSE(QFileInfo::exists(path(u"again.wav"_s)));
}

} // namespace
