#include "SpeechTestSupport.h"

#include "speech/CSpeechService.h"
#include "speech/CWavFileStream.h"

#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <cstdlib>

WavInfo ReadWav(const QString& path)
{
    WavInfo result;
    SF_INFO info {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr)
        return result;
    result.opened = true;
    result.sampleRate = info.samplerate;
    result.channels = info.channels;
    result.frames = info.frames;
    result.format = info.format & SF_FORMAT_TYPEMASK;
    std::vector<short> buffer(4096 * size_t(info.channels));
    for (;;) {
        const sf_count_t read = sf_readf_short(file, buffer.data(), 4096);
        if (read <= 0)
            break;
        for (sf_count_t i = 0; i < read * info.channels; ++i)
            result.peak = std::max(result.peak, std::abs(int(buffer[size_t(i)])));
    }
    sf_close(file);
    return result;
}

void WriteToneWav(const QString& path, int sampleRate, int channels, double seconds)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    const auto frames = sf_count_t(seconds * sampleRate);
    std::vector<short> samples(size_t(frames) * size_t(channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        const auto value = short(8000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] = value;
    }
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

std::vector<CSpeechEvent> RenderToFile(
    CSpeechService& service, const QString& text, const QString& path, CAudioFormat format)
{
    const std::shared_ptr<CWavFileStream> stream = CWavFileStream::Create(path, format);
    if (!stream)
        return {};
    service.SetInterest(true, true);
    TakeAllEvents(service);
    service.SetOutput(stream);
    service.Speak(text);
    service.WaitUntilDone(120000);
    service.SetOutput(nullptr);
    stream->Close();
    return TakeAllEvents(service);
}

std::vector<CSpeechEvent> TakeAllEvents(CSpeechService& service)
{
    std::vector<CSpeechEvent> events;
    while (const std::optional<CSpeechEvent> event = service.TakeEvent())
        events.push_back(*event);
    return events;
}

void UseNullAudio()
{
    qputenv("QUILLOMAT_NULL_AUDIO", "1");
}
