#include "SpeechTestSupport.h"

#include "audio/WavFileStream.h"
#include "synthesis/EspeakEngine.h"
#include "synthesis/SpeechService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A second engine as a neural one looks to the service: voices of its own, its
// own sample rate, no word events. It sounds a quarter second of tone a word.
class ToneEngine final : public SynthesisEngine
{
public:
    static constexpr int kRate = 8000;
    explicit ToneEngine(bool starts = true)
        : m_starts(starts)
    {
    }

    QString name() const override { return u"tone"_s; }
    bool start(QString* error) override
    {
        if (!m_starts)
            *error = u"The tone engine has no model."_s;
        return m_starts;
    }
    std::vector<VoiceToken> voices() const override
    {
        VoiceToken voice;
        voice.engine = name();
        voice.id = u"tone/a"_s;
        voice.name = u"Tone A"_s;
        voice.language = u"zz"_s;
        voice.sampleRate = kRate;
        return {voice};
    }
    double slowDownFor(int) const override { return 1.0; }
    bool synthesize(const QString& text, const VoiceToken&, int, SynthesisSink& sink) override
    {
        std::vector<qint16> word(kRate / 4);
        for (size_t i = 0; i < word.size(); ++i)
            word[i] = qint16(8000 * std::sin(2 * M_PI * 440 * double(i) / kRate));
        const qsizetype words = text.split(u' ', Qt::SkipEmptyParts).size();
        for (qsizetype i = 0; i < words && !sink.isAborted(); ++i) {
            if (!sink.writeAudio(word.data(), qsizetype(word.size())))
                break;
        }
        return true;
    }

private:
    bool m_starts;
};

std::vector<std::unique_ptr<SynthesisEngine>> engines(bool espeak, bool tone, bool toneStarts = true)
{
    std::vector<std::unique_ptr<SynthesisEngine>> engines;
    if (espeak)
        engines.push_back(std::make_unique<EspeakEngine>());
    if (tone)
        engines.push_back(std::make_unique<ToneEngine>(toneStarts));
    return engines;
}

class SynthesisEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(SynthesisEngineTest, ASecondEngineSpeaksItsVoicesBesideEspeakNg)
{
    const auto service = SpeechService::create(engines(true, true));
    ASSERT_NE(service, nullptr);
    const VoiceToken* tone = service->voiceById(u"tone/a"_s);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->engine, u"tone"_s);
    EXPECT_FALSE(tone->wordEvents);
    // The user's language comes first whatever the engines' order.
    EXPECT_EQ(service->voices().front()->engine, u"espeak-ng"_s);

    // Four words of the tone voice, resampled from 8 kHz to the file's 22.05 kHz;
    // the voice chosen when the text was queued speaks it, whatever is chosen next.
    const AudioFormat format(22050, 2);
    const auto stream = WavFileStream::create(path(u"tone.wav"_s), format);
    ASSERT_NE(stream, nullptr);
    service->setInterest(true, true);
    service->setVoice(tone);
    ASSERT_GT(service->speak(u"one two three four"_s, stream), 0);
    service->setVoice(nullptr);
    ASSERT_TRUE(service->waitUntilDone(60000));
    ASSERT_TRUE(stream->close());
    const std::vector<SpeechEvent> events = takeAllEvents(*service);
    ASSERT_EQ(events.size(), 1u); // the end only: this engine reports no words
    EXPECT_EQ(events.front().id, SpeechEventId::EndInputStream);
    const WavInfo info = readWav(path(u"tone.wav"_s));
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 2);
    EXPECT_NEAR(info.seconds(), 1.0, 0.01);
    EXPECT_GT(info.peak, 6000);

    // The default voice is espeak-ng's again, with its words.
    const std::vector<SpeechEvent> spoken
        = renderToFile(*service, u"Hello there."_s, path(u"espeak.wav"_s), AudioFormat(16000, 1));
    EXPECT_EQ(std::count_if(spoken.begin(), spoken.end(),
                  [](const SpeechEvent& event) { return event.id == SpeechEventId::WordBoundary; }),
        2);
}

TEST_F(SynthesisEngineTest, AnEngineThatCannotStartLeavesTheOthersAndOnlyNoneIsAFailure)
{
    {
        const auto service = SpeechService::create(engines(true, true, false));
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->voiceById(u"tone/a"_s), nullptr);
        EXPECT_NE(service->voiceByName(u"English (Great Britain)"_s), nullptr);
    }
    QString error;
    EXPECT_EQ(SpeechService::create(engines(false, true, false), &error), nullptr);
    EXPECT_EQ(error, u"The tone engine has no model."_s);
    EXPECT_EQ(SpeechService::create(engines(false, false), &error), nullptr);
    EXPECT_EQ(error, u"The speech synthesiser could not be started (no voices installed)."_s);
    // A failed start leaves the process free for the next service.
    EXPECT_NE(SpeechService::create(engines(false, true)), nullptr);
}

} // namespace
