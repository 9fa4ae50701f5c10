#include "speech/SpeechTestSupport.h"

#include "audio/AudioStream.h"
#include "audio/PlaybackStream.h"
#include "base/ProgramFiles.h"
#include "gui/voice/EditorSpeech.h"
#include "gui/voice/JobProgressDialog.h"
#include "render/AudioFileJob.h"
#include "render/BatchRunner.h"
#include "render/JobChannel.h"
#include "render/JobRunner.h"
#include "render/RenderFingerprint.h"
#include "render/RenderTempFile.h"
#include "render/VoiceEngine.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingPrompt.h"
#include "synthesis/SpeechService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kShortText = u"One chapter of a book, spoken into a file."_s;

QString longText()
{
    QString text;
    for (int i = 0; i < 250; ++i)
        text += u"The river ran past the old mill while the bells rang twice. "_s;
    return text;
}

void setEncoder(const QString& program)
{
    openProfile()->setValue(u"TOOLS/MP3_ENCODER"_s, program);
}

QString writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Waits, running no events, until `condition` holds (a worker thread or a
// process makes it so); false when it still does not after a minute, for the
// caller to fail on rather than go on.
template <typename Condition> bool waitUntil(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 60000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AudioJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_engine.createVoice());
        // The output carries the quality chosen in the window: 16 kHz mono here.
        ASSERT_TRUE(m_engine.setAudioFormat(AudioFormat(16000, 1)));
        m_device = m_engine.audioDevice();
        m_okButton = new QPushButton(&m_window);
        m_speech = new EditorSpeech(&m_editor);
        m_speech->setEngine(&m_engine);
        // As the Chapter page: stopped speech ends its audio creation.
        QObject::connect(&m_engine, &VoiceEngine::stopped, m_okButton, [this] { m_okButton->setEnabled(true); });
    }

    // Starts a job as the Chapter page does: its button off while audio is
    // made, its messages to the user, its progress in `dialog`.
    JobChannel* startJob(JobProgressDialog& dialog, bool readAloud, const QString& audioFile, int format)
    {
        auto* job = new JobChannel;
        QObject::connect(
            job, &JobChannel::message, &m_window, [this](const QString& text, const QString& caption, PromptIcon icon) {
                m_prompt.message(text, caption, icon);
            });
        QObject::connect(job, &JobChannel::openAddress, &m_window,
            [this](const QString& address) { m_prompt.openWithDesktop(address); });
        dialog.setJob(job);
        if (readAloud) {
            m_speech->speakAll();
            m_engine.readAloud(job);
        } else {
            m_okButton->setEnabled(false);
            AudioFileOrder order;
            order.text = m_editor.toPlainText();
            order.audioFile = audioFile;
            order.format = format == 1 ? OutputFormat::Mp3 : OutputFormat::Wav;
            m_engine.createAudioFile(job, order);
        }
        return job;
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs one job the way the Chapter page does: dialog, job, modal loop.
    int runJob(bool readAloud, const QString& text, const QString& audioFile, int format,
        const std::function<void(JobProgressDialog&, int)>& onProgress = {}, int jobIndex = 0, int jobCount = 1)
    {
        m_editor.setPlainText(text);
        JobProgressDialog dialog(jobIndex, jobCount, m_engine);
        m_progress.clear();
        m_overall.clear();
        QObject::connect(dialog.jobBar(), &QProgressBar::valueChanged, &dialog, [&](int value) {
            m_progress.push_back(value);
            m_overall.push_back(dialog.overallBar()->value());
            if (value == 100) {
                m_okAtHundred = dialog.okButton()->isEnabled();
                m_cancelAtHundred = dialog.cancelButton()->isEnabled();
            }
            if (onProgress)
                onProgress(dialog, value);
        });
        startJob(dialog, readAloud, audioFile, format);
        const int result = dialog.exec();
        if (m_waitAfterJob)
            m_engine.waitForJobs();
        QCoreApplication::processEvents(); // messages queued by the worker
        return result;
    }

    QStringList tempFiles() const { return QDir(m_dir.path()).entryList({u"KEL*"_s}, QDir::Files); }

    QTemporaryDir m_dir;
    RecordingPrompt m_prompt;
    VoiceEngine m_engine;
    std::shared_ptr<PlaybackStream> m_device;
    QWidget m_window;
    QPushButton* m_okButton = nullptr;
    QPlainTextEdit m_editor;
    EditorSpeech* m_speech = nullptr;
    std::vector<int> m_progress;
    std::vector<int> m_overall;
    bool m_waitAfterJob = true;
    bool m_okAtHundred = false;
    bool m_cancelAtHundred = true;
};

TEST_F(AudioJobTest, WavReplacesTheOldFileOnlyWhenSpeakingHasFinished)
{
    const QString audio = path(u"chapter.wav"_s);
    QFile old(audio);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old audio");
    old.close();

    bool checkedDuringJob = false;
    const int result = runJob(false, longText(), audio, 0, [&](JobProgressDialog&, int value) {
        if (value != 20)
            return;
        checkedDuringJob = true;
        EXPECT_EQ(readAll(audio), QByteArray("old audio"));
        // The speech and, beside it, the lock that marks it as in use.
        const QStringList temp = tempFiles();
        ASSERT_EQ(temp.size(), 2);
        EXPECT_TRUE(QRegularExpression(u"^KEL[0-9A-F]{4}\\.tmp\\.lock$"_s).match(temp.front()).hasMatch())
            << temp.front().toStdString();
        EXPECT_EQ(temp.back(), temp.front().chopped(4) + u"wav"_s);
        EXPECT_FALSE(m_okButton->isEnabled());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(checkedDuringJob);
    EXPECT_EQ(m_progress, (std::vector<int> {5, 10, 20, 80, 100}));
    EXPECT_TRUE(m_okAtHundred);
    EXPECT_FALSE(m_cancelAtHundred);

    const WavInfo info = readWav(audio);
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_GT(info.seconds(), 60.0);
    EXPECT_GT(info.peak, 3000);
    EXPECT_EQ(expectPlainPcmWav(audio, AudioFormat(16000, 1)), info.frames);
    EXPECT_TRUE(tempFiles().isEmpty());
    const RenderStatistics& stats = m_engine.stats();
    EXPECT_EQ(stats.sz_txt, longText().size());
    EXPECT_EQ(stats.sz_wav, QFileInfo(audio).size());
    EXPECT_GT(stats.wav_start, 0);
    EXPECT_GE(stats.wav_end, stats.wav_start);
    EXPECT_EQ(stats.sz_mp3, 0);
    EXPECT_TRUE(m_prompt.records.isEmpty());

    // After a Stop (as the Chapter page always does first) the 5 % report is not shown.
    m_engine.stop();
    runJob(false, kShortText, audio, 0);
    EXPECT_EQ(m_progress, (std::vector<int> {10, 20, 80, 100}));
}

TEST_F(AudioJobTest, Mp3ThroughTheRealEncoderDecodesToTheSameLength)
{
    const QString audio = path(u"chapter.mp3"_s);
    EXPECT_EQ(runJob(false, kShortText, audio, 1), QDialog::Accepted);
    EXPECT_EQ(m_progress, (std::vector<int> {5, 10, 20, 80, 90, 100}));
    EXPECT_TRUE(tempFiles().isEmpty());
    const RenderStatistics& stats = m_engine.stats();
    EXPECT_EQ(stats.sz_mp3, QFileInfo(audio).size());
    EXPECT_GT(stats.sz_mp3, 1000);
    EXPECT_GT(stats.sz_wav, stats.sz_mp3);
    EXPECT_GE(stats.mp3_end, stats.mp3_start);

    const QString decoded = path(u"decoded.wav"_s);
    ASSERT_EQ(QProcess::execute(u"lame"_s, {u"--quiet"_s, u"--decode"_s, audio, decoded}), 0);
    const WavInfo info = readWav(decoded);
    const double wavSeconds = double(stats.sz_wav - 44) / (16000 * 2);
    EXPECT_NEAR(info.seconds(), wavSeconds, 0.1);
    EXPECT_GT(info.peak, 3000);
}

TEST_F(AudioJobTest, TheEncoderGetsExactlyItsThreeArgumentsWhateverThePaths)
{
    const QString folder = path(u"a b 'c' \"d\" $HOME `x`"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString record = path(u"args.txt"_s);
    setEncoder(writeScript(path(u"encoder.sh"_s),
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8()
            + "'\n"
              "test -s \"$2\" && printf 'ID3 fake mp3' > \"$3\"\n"));
    const QString audio = folder + u"/my \"book\" $1.mp3"_s;
    EXPECT_EQ(runJob(false, kShortText, audio, 1), QDialog::Accepted);

    const QStringList arguments = QString::fromUtf8(readAll(record)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[0], u"-h"_s);
    EXPECT_TRUE(arguments[1].startsWith(folder + u"/KEL"_s)) << arguments[1].toStdString();
    EXPECT_TRUE(arguments[1].endsWith(u".tmp.wav"_s));
    // The encoder writes beside the audio file; only its finished output replaces it.
    EXPECT_TRUE(arguments[2].startsWith(folder + u"/KEL"_s)) << arguments[2].toStdString();
    EXPECT_TRUE(arguments[2].endsWith(u".tmp.mp3"_s));
    EXPECT_EQ(readAll(audio), QByteArray("ID3 fake mp3"));
    EXPECT_EQ(m_engine.stats().sz_mp3, 12);
    EXPECT_FALSE(QFileInfo::exists(arguments[1])); // the WAV is deleted after encoding
}

TEST_F(AudioJobTest, AMissingEncoderIsReportedAndTheHelpPageOpened)
{
    setEncoder(path(u"no-such-encoder"_s));
    const QString audio = path(u"chapter.mp3"_s);
    EXPECT_EQ(runJob(false, kShortText, audio, 1), QDialog::Accepted);
    EXPECT_EQ(m_progress.back(), 100);
    ASSERT_EQ(m_prompt.records.size(), 2);
    EXPECT_TRUE(m_prompt.records[0].text.startsWith(
        u"Mp3 encoder lame is not found in path. Please download and install. \nFor additional instructions, please visit "_s));
    EXPECT_EQ(m_prompt.records[1].kind, u"desktop"_s);
    EXPECT_TRUE(m_prompt.records[0].text.endsWith(m_prompt.records[1].text));
    EXPECT_TRUE(m_prompt.records[1].text.contains(u"#mp3"_s));
    EXPECT_FALSE(QFileInfo::exists(audio));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(m_engine.stats().sz_mp3, 0);
}

TEST_F(AudioJobTest, AFailingOrCrashingEncoderIsAFailure)
{
    for (const QByteArray& body : {QByteArray("echo broken >&2; exit 3\n"), QByteArray("kill -SEGV $$\n")}) {
        SCOPED_TRACE(body.toStdString());
        m_prompt.records.clear();
        setEncoder(writeScript(path(u"encoder.sh"_s), body));
        EXPECT_EQ(runJob(false, kShortText, path(u"chapter.mp3"_s), 1), QDialog::Accepted);
        ASSERT_EQ(m_prompt.records.size(), 1);
        EXPECT_EQ(m_prompt.records[0].text, u"Audio file could not be Created"_s);
        EXPECT_EQ(m_prompt.records[0].caption, u"Errors Occured"_s);
        EXPECT_EQ(m_engine.stats().sz_mp3, 0);
        EXPECT_GT(m_engine.stats().sz_wav, 0);
        EXPECT_TRUE(tempFiles().isEmpty());
    }
}

TEST_F(AudioJobTest, CancelWhileSpeakingAbortsAndKeepsTheOldFile)
{
    const QString audio = path(u"chapter.wav"_s);
    QFile old(audio);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old audio");
    old.close();
    const int result = runJob(false, longText() + longText(), audio, 0, [](JobProgressDialog& dialog, int value) {
        if (value == 20)
            QMetaObject::invokeMethod(
                &dialog, [&dialog] { dialog.cancelButton()->click(); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(m_progress.back(), 20); // nothing reaches the closed dialog
    EXPECT_EQ(readAll(audio), QByteArray("old audio"));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(m_prompt.texts(), QStringList {u"Aborted the process"_s});
    EXPECT_EQ(m_engine.stats().sz_wav, 0);
    EXPECT_GT(m_engine.stats().sz_txt, 0);
    EXPECT_TRUE(m_okButton->isEnabled());
}

namespace {

// An output the speech service purges along with every other it has spoken
// into: it tells the test the moment of the purge.
class PurgeWitness final : public AudioStream
{
public:
    explicit PurgeWitness(std::function<void()> onPurge)
        : m_onPurge(std::move(onPurge))
    {
    }

    AudioFormat format() const override { return AudioFormat(16000, 1); }
    bool write(const qint16*, qsizetype frameCount, const std::function<bool()>&) override
    {
        m_frames += quint64(frameCount);
        return true;
    }
    void addEvent(const SpeechEvent& event, SpeechEventSink& sink) override { sink.eventReached(event); }
    quint64 framesWritten() const override { return m_frames; }
    void purge() override { m_onPurge(); }

private:
    std::function<void()> m_onPurge;
    quint64 m_frames = 0;
};

} // namespace

// Stop (the Chapter page's, the toolbar's) while a job speaks into its file:
// the job is cancelled before speech is cut off, so the job can never take
// the cut-off audio for a whole render; it aborts and the old file stays.
TEST_F(AudioJobTest, StopCancelsTheJobBeforeItCutsOffItsSpeech)
{
    const QString audio = path(u"chapter.wav"_s);
    QFile old(audio);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old audio");
    old.close();
    m_editor.setPlainText(longText() + longText());
    JobProgressDialog dialog(0, 1, m_engine);
    std::optional<bool> cancelledAtPurge;
    const auto witness = std::make_shared<PurgeWitness>([&] {
        if (!cancelledAtPurge && dialog.job() != nullptr)
            cancelledAtPurge = dialog.job()->isCancelled();
    });
    ASSERT_GT(m_engine.service()->speak(u"Ready."_s, witness), 0);
    ASSERT_TRUE(m_engine.service()->waitUntilDone(30000));

    startJob(dialog, false, audio, 0);
    QElapsedTimer timer;
    timer.start();
    const auto speaking = [this] {
        const QStringList temp = QDir(m_dir.path()).entryList({u"KEL*.tmp.wav"_s}, QDir::Files);
        return !temp.isEmpty() && QFileInfo(m_dir.filePath(temp.front())).size() > 44;
    };
    while (!speaking() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(speaking());

    m_engine.stop();
    m_engine.waitForJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(cancelledAtPurge, std::optional<bool>(true));
    EXPECT_EQ(readAll(audio), QByteArray("old audio"));
    EXPECT_FALSE(QFileInfo::exists(RenderFingerprint::sidecarPath(audio)));
    EXPECT_EQ(m_prompt.texts(), QStringList {u"Aborted the process"_s});
    EXPECT_TRUE(tempFiles().isEmpty());
}

// The settings a record holds, read back as a chapter would state them.
RenderSettings recordedSettings(const QString& audio, const QString& text)
{
    RenderSettings settings;
    settings.text = text;
    for (const QByteArray& line : readAll(RenderFingerprint::sidecarPath(audio)).split('\n')) {
        const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
        if (line.startsWith("voice="))
            settings.voice = value;
        else if (line.startsWith("speed="))
            settings.speed = value.toInt();
        else if (line.startsWith("volume="))
            settings.volume = value.toInt();
        else if (line.startsWith("quality=")) {
            settings.sampleRate = value.section(u'/', 0, 0).toInt();
            settings.channels = value.section(u'/', 1, 1).toInt();
        } else if (line.startsWith("format="))
            settings.mp3 = value == u"mp3"_s;
    }
    return settings;
}

TEST_F(AudioJobTest, TheAudioRecordsWhatItWasMadeFromAndAnInterruptedRenderLeavesItOutOfDate)
{
    const QString audio = path(u"chapter.wav"_s);
    ASSERT_EQ(runJob(false, kShortText, audio, 0), QDialog::Accepted);
    const RenderSettings made = recordedSettings(audio, kShortText);
    EXPECT_FALSE(made.voice.isEmpty());
    EXPECT_EQ(made.sampleRate, 16000);
    EXPECT_EQ(made.channels, 1);
    EXPECT_TRUE(RenderFingerprint::matches(audio, made));

    // Line endings do not change the speech; every setting does.
    RenderSettings saved = made;
    saved.text = kShortText + u"\r\n"_s;
    EXPECT_TRUE(RenderFingerprint::matches(audio, saved));
    const std::vector<std::pair<const char*, std::function<void(RenderSettings&)>>> changes {
        {"text",
            [](RenderSettings& s) {
                s.text += u" More."_s;
            }},
        {"voice",
            [](RenderSettings& s) {
                s.voice = u"Nobody"_s;
            }},
        {"speed",
            [](RenderSettings& s) {
                ++s.speed;
            }},
        {"volume",
            [](RenderSettings& s) {
                --s.volume;
            }},
        {"quality",
            [](RenderSettings& s) {
                s.sampleRate = 22050;
            }},
        {"format",
            [](RenderSettings& s) {
                s.mp3 = true;
            }},
    };
    for (const auto& [name, change] : changes) {
        RenderSettings other = made;
        change(other);
        EXPECT_FALSE(RenderFingerprint::matches(audio, other)) << name;
    }

    // A creation cancelled midway keeps the old audio and its record: the new text stays out of date.
    const QString newText = longText() + longText();
    runJob(false, newText, audio, 0, [](JobProgressDialog& dialog, int value) {
        if (value == 20)
            QMetaObject::invokeMethod(
                &dialog, [&dialog] { dialog.cancelButton()->click(); }, Qt::QueuedConnection);
    });
    RenderSettings wanted = made;
    wanted.text = newText;
    EXPECT_FALSE(RenderFingerprint::matches(audio, wanted));
    EXPECT_TRUE(RenderFingerprint::matches(audio, made));

    // An audio file replaced by other means is no longer the one recorded.
    QFile replaced(audio);
    ASSERT_TRUE(replaced.open(QIODevice::Append));
    replaced.write("xx");
    replaced.close();
    EXPECT_FALSE(RenderFingerprint::matches(audio, made));
}

// Each job has its own cancel token: a job started right after a Cancel cannot
// revive the cancelled one, nor can the cancelled one undo a Cancel of the next.
TEST_F(AudioJobTest, ACancelAndAnImmediateStartKeepEachJobsOwnCancel)
{
    const QString oldAudio = path(u"first.wav"_s);
    QFile old(oldAudio);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old audio");
    old.close();
    JobRunner runner;
    QStringList messages;
    const auto start = [&](const QString& text, const QString& audioFile) {
        auto* job = new JobChannel;
        QObject::connect(job, &JobChannel::message, &m_window,
            [&messages](const QString& message, const QString&, PromptIcon) { messages << message; });
        AudioJobParams params;
        params.text = text;
        params.audioFile = audioFile;
        params.service = m_engine.service();
        params.format = AudioFormat(16000, 1);
        runner.startCreateAudioFile(job, params);
        return QPointer<JobChannel>(job);
    };
    const auto cancel = [&](JobChannel* job) {
        // What the dialog's Cancel does: this job's token, and speech stops.
        job->cancel();
        m_engine.service()->purge();
    };
    const auto speaking = [&] {
        const QStringList temp = QDir(m_dir.path()).entryList({u"KEL*.tmp.wav"_s}, QDir::Files);
        return !temp.isEmpty() && QFileInfo(m_dir.filePath(temp.front())).size() > 44;
    };

    // Cancel the first while it speaks and start the second at once.
    const QPointer<JobChannel> first = start(longText(), oldAudio);
    ASSERT_TRUE(waitUntil(speaking));
    cancel(first);
    const QString second = path(u"second.wav"_s);
    start(kShortText, second);
    runner.wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(readAll(oldAudio), QByteArray("old audio"));
    EXPECT_GT(readWav(second).peak, 3000);
    EXPECT_EQ(messages, QStringList {u"Aborted the process"_s});

    // Cancel the first, start the second and cancel it too before the first
    // has even seen its Cancel: both stay cancelled.
    messages.clear();
    const QPointer<JobChannel> third = start(longText(), oldAudio);
    ASSERT_TRUE(waitUntil(speaking));
    cancel(third);
    const QString fourth = path(u"fourth.wav"_s);
    cancel(start(longText(), fourth));
    runner.wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(readAll(oldAudio), QByteArray("old audio"));
    EXPECT_FALSE(QFileInfo::exists(fourth));
    EXPECT_EQ(messages, (QStringList {u"Aborted the process"_s, u"Aborted the process"_s}));
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(AudioJobTest, ACancelDuringEncodingLetsTheEncoderFinishAndTheNextJobWaits)
{
    // The stand-in encoder says that it runs, then waits for the test's word
    // (a file) before it writes the MP3.
    const QString started = path(u"started"_s);
    const QString release = path(u"release"_s);
    setEncoder(writeScript(path(u"encoder.sh"_s),
        "touch '" + started.toUtf8() + "'\nwhile [ ! -e '" + release.toUtf8()
            + "' ]; do sleep 0.01; done\nprintf 'ID3 slow mp3' > \"$3\"\n"));
    const auto releaseEncoder = [&release] {
        QFile file(release);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Whatever fails below, the encoder ends, and the job thread with it.
    const auto releaseAtTheEnd = qScopeGuard(releaseEncoder);
    const QString mp3 = path(u"first.mp3"_s);
    m_waitAfterJob = false;
    const int first = runJob(false, kShortText, mp3, 1, [&](JobProgressDialog& dialog, int value) {
        if (value != 90)
            return;
        // Cancel once the encoder runs.
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(started); }));
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(first, QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(mp3)); // still encoding

    // The next job starts at once; its worker waits for the first one, whose
    // encoder is let go only once the next job's dialog runs.
    m_waitAfterJob = true;
    QTimer::singleShot(0, &m_window, [&] {
        EXPECT_FALSE(QFileInfo::exists(mp3));
        releaseEncoder();
    });
    const QString wav = path(u"second.wav"_s);
    EXPECT_EQ(runJob(false, kShortText, wav, 0), QDialog::Accepted);
    EXPECT_EQ(m_progress, (std::vector<int> {10, 20, 80, 100}));
    EXPECT_GT(readWav(wav).peak, 3000);
    // The encoder was not stopped: its file is complete and the WAV gone,
    // without "Aborted the process".
    EXPECT_EQ(readAll(mp3), QByteArray("ID3 slow mp3"));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(m_prompt.records.isEmpty());
}

TEST_F(AudioJobTest, ReadAloudReportsTenAndHundred)
{
    EXPECT_EQ(runJob(true, kShortText, QString(), 0), QDialog::Accepted);
    EXPECT_EQ(m_progress, (std::vector<int> {10, 100}));
    EXPECT_GT(m_device->framesPlayed(), quint64(16000)); // spoken aloud, not into a file
}

TEST_F(AudioJobTest, ABatchOfThreeMovesTheOverallBar)
{
    // Each step opens its job's dialog and returns; the dialog's end moves the batch on.
    BatchRunner runner;
    runner.setPause(10);
    std::vector<int> overallAtEnd;
    std::vector<int> chapters;
    m_editor.setPlainText(u"Short."_s);
    QSignalSpy finished(&runner, &BatchRunner::finished);
    ASSERT_TRUE(runner.start(3, [&](int index) {
        chapters.push_back(index);
        auto* dialog = new JobProgressDialog(index, 3, m_engine, &m_window);
        startJob(*dialog, true, QString(), 0);
        QObject::connect(dialog, &QDialog::finished, &runner, [&, dialog](int result) {
            overallAtEnd.push_back(dialog->overallBar()->value());
            dialog->deleteLater();
            runner.stepFinished(result == QDialog::Accepted);
        });
        dialog->open();
        return true;
    }));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(chapters, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(overallAtEnd, (std::vector<int> {33, 66, 100}));
    EXPECT_FALSE(finished.at(0).at(1).toBool());
}

} // namespace

TEST_F(AudioJobTest, AFullDiskKeepsTheOldAudioFileAndItsFigures)
{
    struct Case
    {
        const char* name;
        QString audio;
        bool limitThisProcess; // else only the encoder meets the full disk
    };
    // The encoder's output may not pass 8 KB; the signal is ignored so that it sees the write fail.
    setEncoder(writeScript(path(u"full-disk-lame.sh"_s), "trap '' XFSZ; ulimit -f 16; exec lame \"$@\"\n"));
    for (const Case& c : {Case {"WAV", path(u"chapter.wav"_s), true}, Case {"MP3", path(u"chapter.mp3"_s), false}}) {
        SCOPED_TRACE(c.name);
        QFile old(c.audio);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old audio");
        old.close();
        m_prompt.records.clear();
        {
            std::optional<FileSizeLimit> full;
            if (c.limitThisProcess)
                full.emplace(4096);
            EXPECT_EQ(runJob(false, longText(), c.audio, c.limitThisProcess ? 0 : 1), QDialog::Accepted);
        }
        EXPECT_EQ(m_prompt.texts(), QStringList {u"Audio file could not be Created"_s});
        EXPECT_EQ(readAll(c.audio), QByteArray("old audio"));
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u' ').toStdString();
        EXPECT_FALSE(m_engine.audioCreated()); // so the chapter keeps its figures
    }
}

TEST_F(AudioJobTest, ARenderClearsOnlyTheLeftoversOfKilledRenders)
{
    // Leftovers count as such once nothing changed in them for a minute.
    const auto make = [this](const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), hourAgo, 0);
    };
    const QByteArray wavHead("RIFF\x24\0\0\0WAVEfmt ", 16);
    make(u"KEL00A1.tmp.wav"_s, wavHead); // a killed render's speech...
    make(u"KEL00A1.tmp.mp3"_s, "ID3"); // ...and its encoder output
    make(u"KEL00B2.tmp.wav"_s, wavHead); // a render running in another process
    make(u"KEL00C3.tmp.wav"_s, "my own notes"); // not ours, whatever its name
    make(u"KEL00D4.tmp"_s, "a chapter's text"); // a chapter's text file may be called so
    make(u"notes.tmp.wav"_s, wavHead);
    QProcess holder;
    // The shell becomes the sleeping process that holds the lock: killing it frees the lock.
    holder.start(u"sh"_s, {u"-c"_s, u"exec 9<\"$0\" && flock 9 && exec sleep 60"_s, path(u"KEL00B2.tmp.wav"_s)});
    ASSERT_TRUE(holder.waitForStarted());
    // The lock is taken once flock has started its command.
    QElapsedTimer waited;
    waited.start();
    while (QProcess::execute(u"flock"_s, {u"-n"_s, path(u"KEL00B2.tmp.wav"_s), u"true"_s}) == 0)
        ASSERT_LT(waited.elapsed(), 10000);
    const RenderTempFile running(path(u"chapter.wav"_s)); // a render running in this process
    ASSERT_TRUE(running.isValid());

    EXPECT_EQ(RenderTempFile::removeStale(m_dir.path()), 1);
    const QString runningName = QFileInfo(running.wavPath()).fileName();
    const QString runningLock = runningName.chopped(4) + u".lock"_s;
    QStringList expected = {u"KEL00B2.tmp.wav"_s, u"KEL00C3.tmp.wav"_s, u"KEL00D4.tmp"_s, runningName, runningLock};
    expected.sort();
    EXPECT_EQ(tempFiles(), expected);

    // Once the other render is killed, the next render into the folder clears its file.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(runJob(false, kShortText, path(u"chapter.wav"_s), 0), QDialog::Accepted);
    expected.removeOne(u"KEL00B2.tmp.wav"_s);
    EXPECT_EQ(tempFiles(), expected);
}
