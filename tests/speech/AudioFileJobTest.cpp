/*
 * Tests AudioFileJob::run against a SpeechService whose only engine, ScriptedEngine, runs a
 * test-supplied function for each text. render() first puts "old audio" into chapter.wav, then
 * runs the job, so tests can see whether the old file survived. Results are read from the returned
 * AudioJobResult, the message signals spied on the JobChannel, the audio file and its
 * RenderFingerprint sidecar. startService must be called before render, since render passes the
 * service pointer to the job.
 */
#include "SpeechTestSupport.h"

#include "render/AudioFileJob.h"
#include "render/JobChannel.h"
#include "render/RenderFingerprint.h"
#include "synthesis/SpeechService.h"
#include "synthesis/SynthesisEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An engine whose every text runs `script` against the sink.
class ScriptedEngine final : public SynthesisEngine
{
public:
    using Script = std::function<bool(SynthesisSink&)>;
    // The script decides the outcome of every synthesize call.
    explicit ScriptedEngine(Script script)
        : m_script(std::move(script))
    {
    }
    QString name() const override { return u"scripted"_s; }
    bool start(QString*) override { return true; }
    // A single voice at 8000 Hz; its id and name are what the fingerprint is expected to record.
    std::vector<VoiceToken> voices() const override
    {
        VoiceToken voice;
        voice.engine = name();
        voice.id = u"scripted/a"_s;
        voice.name = u"Scripted A"_s;
        voice.language = u"zz"_s;
        voice.sampleRate = 8000;
        return {voice};
    }
    double slowDownFor(int) const override { return 1.0; }
    // The script's return value is the synthesis result; false means the engine failed the text.
    bool synthesize(const QString&, const VoiceToken&, int, SynthesisSink& sink) override { return m_script(sink); }

private:
    Script m_script;
};

// 8000 samples of value 1000 make one second at the voice's 8000 Hz; the result is whatever the
// sink's write returns.
bool writeSecond(SynthesisSink& sink)
{
    const std::vector<qint16> audio(8000, 1000);
    return sink.writeAudio(audio.data(), qsizetype(audio.size()));
}

class AudioFileJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
    }

    void startService(ScriptedEngine::Script script)
    {
        std::vector<std::unique_ptr<SynthesisEngine>> engines;
        engines.push_back(std::make_unique<ScriptedEngine>(std::move(script)));
        m_service = SpeechService::create(std::move(engines));
        ASSERT_NE(m_service, nullptr);
    }

    // Renders into "chapter.wav", which holds "old audio" before.
    AudioJobResult render()
    {
        QFile old(audioFile());
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old audio");
        old.close();
        AudioJobParams params;
        params.text = u"Some words."_s;
        params.audioFile = audioFile();
        params.service = m_service.get();
        // The job is asked for 16 kHz mono, not the voice's 8000 Hz; the fingerprint must record
        // the requested format.
        params.format = AudioFormat(16000, 1);
        params.stop = m_channel.stopToken();
        return AudioFileJob::run(params, m_channel);
    }

    QString audioFile() const { return m_dir.filePath(u"chapter.wav"_s); }
    QByteArray audio() const
    {
        QFile file(audioFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    JobChannel m_channel;
    // Each emission's first argument is the message text.
    QSignalSpy m_messages {&m_channel, &JobChannel::message};
    std::unique_ptr<SpeechService> m_service;
};

// An engine that fails a text, before or after some of its audio, leaves the
// chapter's audio as it was and says so.
TEST_F(AudioFileJobTest, ATextTheEngineFailsKeepsTheOldFile)
{
    for (const bool partly : {false, true}) {
        SCOPED_TRACE(partly);
        m_messages.clear();
        // With partly false, the script fails at once; with partly true, it writes a second of
        // audio and then still returns false, because of "&& false".
        startService([partly](SynthesisSink& sink) { return partly && writeSecond(sink) && false; });
        const AudioJobResult result = render();
        EXPECT_FALSE(result.created);
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_EQ(m_messages.front().front().toString(), u"Audio file could not be Created"_s);
        EXPECT_EQ(audio(), QByteArray("old audio"));
        // A failed job must not leave a sidecar claiming the file matches these settings.
        EXPECT_FALSE(QFile::exists(RenderFingerprint::sidecarPath(audioFile())));
        // Dropped so that the next iteration's startService builds a fresh service.
        m_service.reset();
    }
}

// The record names what the text was spoken with, not what was chosen while
// it was being spoken.
TEST_F(AudioFileJobTest, TheRecordHoldsTheSettingsTheJobStartedWith)
{
    // The rate and volume are changed while the text is being spoken; the record must still match
    // settings whose rate and volume fields keep their defaults.
    startService([this](SynthesisSink& sink) {
        m_service->setRate(7);
        m_service->setVolume(20);
        return writeSecond(sink);
    });
    ASSERT_TRUE(render().created);
    RenderSettings started;
    started.text = u"Some words."_s;
    started.voice = u"Scripted A"_s;
    started.voiceId = u"scripted/a"_s;
    started.sampleRate = 16000;
    started.channels = 1;
    EXPECT_TRUE(RenderFingerprint::matches(audioFile(), started));
}

} // namespace
