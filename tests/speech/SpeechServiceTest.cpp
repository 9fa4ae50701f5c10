/*
 * Exercises the speech service end to end: SetUp makes a fresh service after forcing null audio,
 * and each test renders text either into WAV files, which are read back through the shared support
 * helpers, or into a playback stream whose played-frame counter is compared with event frames.
 * Rendering keeps one order throughout: declare interest in events, drain stale ones, speak, wait
 * until done, close the stream, then take the events. The checks cover the voice list, exact
 * output formats, word positions in UTF-16 units, pronunciation rules, rate and volume scaling,
 * real-time pacing, purging, wave-file playback, and that only one service may exist at a time.
 */
#include "SpeechTestSupport.h"

#include "audio/PlaybackStream.h"
#include "audio/WavFileStream.h"
#include "library/PronunciationRules.h"
#include "synthesis/SpeechService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString kSentence = u"The quick brown fox jumps over the lazy dog."_s;

class SpeechServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the service and any playback stream are made, so createDefault in the tests
        // below yields the null device, which the pacing test asserts by its kind.
        useNullAudio();
        m_service = SpeechService::create();
        // Creation returns null while another service is still alive, as OnlyOneServiceAtATime
        // shows, so a leaked service would fail every later SetUp.
        ASSERT_NE(m_service, nullptr);
        ASSERT_TRUE(m_dir.isValid());
    }

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }

    // The one live service for the test; OnlyOneServiceAtATime resets it to make room for a second
    // create.
    std::unique_ptr<SpeechService> m_service;
    QTemporaryDir m_dir;
};

TEST_F(SpeechServiceTest, VoicesHaveReadableNamesAndStableTokens)
{
    const auto& voices = m_service->voices();
    ASSERT_GT(voices.size(), 10u);
    for (const auto& voice : voices) {
        EXPECT_FALSE(voice->name.contains(u'_')) << voice->name.toStdString();
        // voiceById must hand back the very same object for each id, so an id can be stored and
        // looked up again later.
        EXPECT_EQ(m_service->voiceById(voice->id), voice.get());
    }
    // The test runs in the C locale or an English one: an English voice comes first.
    EXPECT_TRUE(voices.front()->language.startsWith(u"en"_s)) << voices.front()->language.toStdString();
    // With no choice made, the current voice is the first listed; index 3 below exists because
    // more than ten voices were asserted.
    EXPECT_EQ(m_service->voice(), voices.front().get());
    m_service->setVoice(voices[3].get());
    EXPECT_EQ(m_service->voice(), voices[3].get());
}

TEST_F(SpeechServiceTest, EveryQualityRendersItsExactFormat)
{
    // Zero means not yet measured: the first row's duration becomes the reference, and every other
    // quality must last as long within 20 ms, since format changes the sample rate and channels
    // but not timing.
    double reference = 0.0;
    for (const AudioQualityRow& row : audioQualityTable()) {
        SCOPED_TRACE(row.text);
        // Dereferenced directly, so every format number in the quality table must map to a format.
        const AudioFormat format = *AudioFormat::fromFormatNumber(row.formatNumber);
        const QString path = tempPath(QString::number(row.formatNumber) + u".wav"_s);
        renderToFile(*m_service, kSentence, path, format);
        const WavInfo info = readWav(path);
        ASSERT_TRUE(info.opened);
        EXPECT_EQ(info.format, 0x010000); // plain WAV, not RF64 or the extensible form
        EXPECT_EQ(info.sampleRate, row.sampleRate);
        EXPECT_EQ(info.channels, row.channels);
        EXPECT_GT(info.peak, 3000);
        if (reference == 0.0)
            reference = info.seconds();
        EXPECT_GT(info.seconds(), 1.5);
        EXPECT_NEAR(info.seconds(), reference, 0.02);
    }
}

TEST_F(SpeechServiceTest, WordEventsLineUpWithTheWordsInEditorUnits)
{
    // Accents, and characters outside the Basic Multilingual Plane (two UTF-16 units each).
    const QString text = u"Café naïve \U0001D11E über straße. Done \U0001F600 here now."_s;
    const std::vector<SpeechEvent> events = renderToFile(*m_service, text, tempPath(u"w.wav"_s), AudioFormat(16000, 1));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().id, SpeechEventId::EndInputStream);
    QStringList words;
    quint64 lastFrame = 0;
    for (const SpeechEvent& event : events) {
        // Events arrive in stream order: frames never go backwards, though several may share a
        // frame.
        EXPECT_GE(event.streamFrame, lastFrame);
        lastFrame = event.streamFrame;
        // wordPos and wordLen count UTF-16 units of the text, so mid gives back the word; the
        // symbol before "über" takes two units, so positions counted in code points would fall one
        // unit early for every later word.
        if (event.id == SpeechEventId::WordBoundary)
            words << text.mid(event.wordPos, event.wordLen);
    }
    for (const QString& expected : {u"Café"_s, u"naïve"_s, u"über"_s, u"straße"_s, u"Done"_s, u"here"_s, u"now"_s})
        EXPECT_TRUE(words.contains(expected)) << expected.toStdString() << " in " << words.join(u'|').toStdString();
    // Café must be the very first word boundary reported, not just present somewhere.
    EXPECT_EQ(words.indexOf(u"Café"_s), 0);
    EXPECT_LT(words.indexOf(u"über"_s), words.indexOf(u"here"_s));
}

TEST_F(SpeechServiceTest, RulesChangeWhatIsSaidWhileWordsStillNameTheTextOnScreen)
{
    const QString text = u"Dr. Smith met the NHS chief in St. Ives."_s;
    QString error;
    // One rule of each kind: a plain word, a case-sensitive word, and a regex whose capture is
    // reused in the replacement.
    std::optional<PronunciationRules> rules = PronunciationRules::fromRules(
        {{u"Dr."_s, u"Doctor"_s, PronunciationRule::Kind::Word},
            {u"NHS"_s, u"National Health Service"_s, PronunciationRule::Kind::WordCaseSensitive},
            {u"St\\. (\\w+)"_s, u"Saint \\1"_s, PronunciationRule::Kind::Regex}},
        &error);
    ASSERT_TRUE(rules.has_value()) << error.toStdString();
    // Speaks the text with the given rules (an empty pointer means none) into a WAV named `name`,
    // appends the reported words to `words`, and returns the audio length in seconds.
    const auto render = [&](std::shared_ptr<const PronunciationRules> list, const QString& name, QStringList& words) {
        const auto stream = WavFileStream::create(tempPath(name), AudioFormat(16000, 1));
        m_service->setInterest(true, true);
        // Drains events left from an earlier render so only this render's words are collected.
        takeAllEvents(*m_service);
        m_service->speak(text, stream, list);
        m_service->waitUntilDone(60000);
        stream->close();
        for (const SpeechEvent& event : takeAllEvents(*m_service)) {
            if (event.id == SpeechEventId::WordBoundary)
                words << text.mid(event.wordPos, event.wordLen);
        }
        return readWav(tempPath(name)).seconds();
    };
    QStringList plainWords;
    QStringList ruledWords;
    const double plain = render({}, u"plain.wav"_s, plainWords);
    const double ruled
        = render(std::make_shared<const PronunciationRules>(std::move(*rules)), u"ruled.wav"_s, ruledWords);
    // Each replaced phrase is one highlight of the text on screen; the rest as before.
    EXPECT_EQ(ruledWords,
        (QStringList {u"Dr."_s, u"Smith"_s, u"met"_s, u"the"_s, u"NHS"_s, u"chief"_s, u"in"_s, u"St. Ives"_s}));
    EXPECT_TRUE(plainWords.contains(u"Smith"_s) && plainWords.contains(u"NHS"_s));
    // "National Health Service" takes longer to say than three letters.
    EXPECT_GT(ruled, plain + 0.3);
}

TEST_F(SpeechServiceTest, RateScalesDurationGeometrically)
{
    // Keyed by rate so the ratios below compare a slow, normal and fast render of the same text.
    std::map<int, double> seconds;
    for (const int rate : {-10, 0, 10}) {
        ASSERT_TRUE(m_service->setRate(rate));
        const QString path = tempPath(u"rate%1.wav"_s.arg(rate));
        // The sentence twice, so each ratio rests on a longer render.
        renderToFile(*m_service, kSentence + u' ' + kSentence, path, AudioFormat(16000, 1));
        const WavInfo info = readWav(path);
        EXPECT_GT(info.peak, 3000) << rate;
        seconds[rate] = info.seconds();
    }
    // Valid rates run from -10 to 10; one step outside is refused.
    EXPECT_FALSE(m_service->setRate(11));
    EXPECT_FALSE(m_service->setRate(-11));
    // Three times as slow and as fast, within what the synthesiser's own timing allows.
    EXPECT_GT(seconds[-10] / seconds[0], 2.3);
    EXPECT_LT(seconds[-10] / seconds[0], 3.7);
    EXPECT_GT(seconds[0] / seconds[10], 2.3);
    EXPECT_LT(seconds[0] / seconds[10], 3.7);
}

TEST_F(SpeechServiceTest, VolumeZeroIsSilence)
{
    ASSERT_TRUE(m_service->setVolume(0));
    renderToFile(*m_service, kSentence, tempPath(u"quiet.wav"_s), AudioFormat(24000, 2));
    const WavInfo quiet = readWav(tempPath(u"quiet.wav"_s));
    EXPECT_GT(quiet.seconds(), 1.5);
    // Volume zero still renders the whole duration, only with every sample at zero.
    EXPECT_EQ(quiet.peak, 0);

    ASSERT_TRUE(m_service->setVolume(50));
    renderToFile(*m_service, kSentence, tempPath(u"half.wav"_s), AudioFormat(24000, 2));
    ASSERT_TRUE(m_service->setVolume(100));
    renderToFile(*m_service, kSentence, tempPath(u"full.wav"_s), AudioFormat(24000, 2));
    const int half = readWav(tempPath(u"half.wav"_s)).peak;
    const int full = readWav(tempPath(u"full.wav"_s)).peak;
    // Peak amplitude scales linearly with volume: 50 gives half the peak of 100, within 5 percent.
    EXPECT_NEAR(double(half) / full, 0.5, 0.05);
    // Valid volumes run from 0 to 100.
    EXPECT_FALSE(m_service->setVolume(101));
}

TEST_F(SpeechServiceTest, NullDevicePacesRealTimeAndReleasesWordsWhenHeard)
{
    const AudioFormat format(16000, 1);
    // A file render of the same sentence gives the audio length the live playback is timed
    // against.
    renderToFile(*m_service, kSentence, tempPath(u"ref.wav"_s), format);
    const double audioSeconds = readWav(tempPath(u"ref.wav"_s)).seconds();

    const std::shared_ptr<PlaybackStream> device = PlaybackStream::createDefault(format);
    ASSERT_EQ(device->kind(), PlaybackStream::Kind::Null);
    struct Heard
    {
        SpeechEventId id;
        quint64 frame;
        quint64 played;
    };
    std::mutex mutex;
    std::vector<Heard> heard;
    // Reads framesPlayed before draining, so every event released in one notification is stamped
    // with how much audio had been heard at that moment; the mutex guards `heard`, which the test
    // body also reads.
    m_service->setNotifyCallback([&] {
        const quint64 played = device->framesPlayed();
        std::lock_guard lock(mutex);
        while (const std::optional<SpeechEvent> event = m_service->takeEvent())
            heard.push_back({event->id, event->streamFrame, played});
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_GT(m_service->speak(kSentence, device), 0);
    ASSERT_TRUE(m_service->waitUntilDone(30000));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Cleared before the locals the callback captures by reference go out of scope.
    m_service->setNotifyCallback({});

    // Speaking takes as long as the audio lasts: the null device consumes in real time.
    EXPECT_GE(elapsed, audioSeconds * 0.95);
    std::lock_guard lock(mutex);
    ASSERT_GE(heard.size(), 10u);
    EXPECT_EQ(heard.back().id, SpeechEventId::EndInputStream);
    for (const Heard& event : heard) {
        // Released once its audio is heard, and within 50 ms of it.
        EXPECT_GE(event.played, event.frame);
        // sampleRate / 20 is 800 frames at 16 kHz, the 50 ms named above.
        EXPECT_LE(event.played - event.frame, quint64(format.sampleRate() / 20));
    }
}

TEST_F(SpeechServiceTest, PurgeStopsAtOnceAndReleasesTheWaiter)
{
    const std::shared_ptr<PlaybackStream> device = PlaybackStream::createDefault(AudioFormat(16000, 1));
    m_service->setInterest(true, true);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += kSentence + u' ';
    ASSERT_GT(m_service->speak(longText, device), 0);
    ASSERT_GT(m_service->speak(kSentence, device), 0); // queued behind it, dropped by the purge

    std::atomic<bool> released {false};
    // Blocks in waitUntilDone on its own thread; the purge must wake it well before its 10 s
    // timeout.
    std::thread waiter([&] { released = m_service->waitUntilDone(10000); });
    // Wait until the first words have been heard.
    int words = 0;
    // Polls up to 500 times at 10 ms, about five seconds, for three word boundaries.
    for (int i = 0; i < 500 && words < 3; ++i) {
        if (const std::optional<SpeechEvent> event = m_service->takeEvent())
            words += event->id == SpeechEventId::WordBoundary ? 1 : 0;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(words, 3);
    EXPECT_TRUE(m_service->status().running);

    m_service->purge();
    // Read right after the purge, so any frames written later count against the 100 ms allowance
    // below.
    const quint64 playedAtPurge = device->framesPlayed();
    waiter.join();
    EXPECT_TRUE(released);
    EXPECT_FALSE(m_service->status().running);

    // Nothing more is heard after the purge (the purge makes all written
    // audio count as played), and no event of the purged texts comes: a text
    // spoken afterwards goes through the same stream, so once it is done
    // whatever the purged texts could still have sent has come before it.
    EXPECT_LE(device->framesWritten() - playedAtPurge, 1600u); // at most 100 ms
    const qint64 again = m_service->speak(u"Again."_s, device);
    ASSERT_GT(again, 0);
    EXPECT_TRUE(m_service->waitUntilDone(10000));
    while (const std::optional<SpeechEvent> event = m_service->takeEvent()) {
        // Only events carrying the new text's item id may remain; any other id belongs to a purged
        // text.
        if (event->itemId != quint64(again))
            ADD_FAILURE() << "event of a purged text at frame " << event->streamFrame;
    }
}

TEST_F(SpeechServiceTest, PlaysWaveFilesThroughTheOutput)
{
    writeToneWav(tempPath(u"tone.wav"_s), 44100, 2, 0.4);
    const std::shared_ptr<PlaybackStream> device = PlaybackStream::createDefault(AudioFormat(8000, 1));
    m_service->setInterest(false, true);
    ASSERT_GT(m_service->speakWaveFile(tempPath(u"tone.wav"_s), device), 0);
    ASSERT_TRUE(m_service->waitUntilDone(10000));
    // A 0.4 s tone at 44.1 kHz stereo played on an 8 kHz mono device must come out as about 0.4 ×
    // 8000 = 3200 frames, within 100.
    EXPECT_NEAR(double(device->framesPlayed()), 0.4 * 8000, 100);
    const std::vector<SpeechEvent> events = takeAllEvents(*m_service);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().id, SpeechEventId::EndInputStream);

    // A missing file is refused at once with kSpeechBadFile instead of an item id.
    EXPECT_EQ(m_service->speakWaveFile(tempPath(u"missing.wav"_s)), kSpeechBadFile);
}

TEST_F(SpeechServiceTest, OnlyOneServiceAtATime)
{
    QString error;
    // SetUp's service is still alive, so this create fails and explains why in `error`.
    EXPECT_EQ(SpeechService::create(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // Destroying the first service frees the slot, so the next create succeeds.
    m_service.reset();
    EXPECT_NE(SpeechService::create(), nullptr);
}

} // namespace
