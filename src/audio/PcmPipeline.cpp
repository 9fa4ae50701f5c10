/*
 * Converts 16-bit interleaved frames to float with the gain applied. They may then pass through a
 * Sonic stream to change speed, and through a libsoxr resampler when the rates differ. Finally
 * they return to 16-bit in the output channel count. Each stage is created only when needed, so at
 * speed 1 with equal rates the samples go straight to the final conversion. Call process() per
 * chunk and flush() once at the end to drain both stages. A construction failure makes both calls
 * do nothing.
 */
#include "audio/PcmPipeline.h"

#include <sonic.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScaleIn = 1.0f / 32768.0f;

// Rounds to the nearest integer, then clamps, so +1.0 maps to 32767 instead of wrapping to -32768.
qint16 toSample(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    return qint16(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

PcmPipeline::PcmPipeline(AudioFormat input, AudioFormat output, double speed)
    : m_input(input)
    , m_output(output)
    , m_speed(speed)
{
    if (!input.isValid() || !output.isValid() || speed <= 0.0) {
        m_valid = false;
        m_ratio = 0.0;
        return;
    }
    // Example: 22050 Hz in and 44100 Hz out at speed 0.5 gives 2 / 0.5 = 4 output frames per input
    // frame.
    m_ratio = double(output.sampleRate()) / double(input.sampleRate()) / speed;
    if (speed != 1.0) {
        m_sonic = sonicCreateStream(input.sampleRate(), input.channels());
        if (m_sonic == nullptr)
            m_valid = false;
        else
            sonicSetSpeed(m_sonic, float(speed));
    }
    if (input.sampleRate() != output.sampleRate()) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // Both sides use interleaved floats, and the resampler keeps the input channel count;
        // channel conversion happens afterwards in appendOutput.
        m_soxr = soxr_create(double(input.sampleRate()), double(output.sampleRate()), unsigned(input.channels()),
            &error, &io, &quality, nullptr);
        if (error != nullptr)
            m_valid = false;
    }
}

PcmPipeline::~PcmPipeline()
{
    if (m_soxr != nullptr)
        soxr_delete(m_soxr);
    if (m_sonic != nullptr)
        sonicDestroyStream(m_sonic);
}

void PcmPipeline::process(const qint16* frames, qsizetype frameCount, float gain, std::vector<qint16>& out)
{
    if (!m_valid || frameCount <= 0)
        return;
    const int channels = m_input.channels();
    m_in.resize(size_t(frameCount * channels));
    // Gain and the 1/32768 scale combine into one factor: full-scale 32767 at gain 0.5 becomes
    // about 0.5.
    const float scale = gain * kScaleIn;
    for (size_t i = 0; i < m_in.size(); ++i)
        m_in[i] = float(frames[i]) * scale;

    if (m_sonic == nullptr) {
        resample(m_in.data(), frameCount, out);
        return;
    }
    sonicWriteFloatToStream(m_sonic, m_in.data(), int(frameCount));
    const int available = sonicSamplesAvailable(m_sonic);
    // Sonic may hold back all of this chunk. Its output then comes with later chunks or at flush.
    if (available <= 0)
        return;
    m_slow.resize(size_t(available * channels));
    const int read = sonicReadFloatFromStream(m_sonic, m_slow.data(), available);
    resample(m_slow.data(), read, out);
}

void PcmPipeline::flush(std::vector<qint16>& out)
{
    if (!m_valid)
        return;
    if (m_sonic != nullptr) {
        sonicFlushStream(m_sonic);
        const int available = sonicSamplesAvailable(m_sonic);
        if (available > 0) {
            m_slow.resize(size_t(available * m_input.channels()));
            const int read = sonicReadFloatFromStream(m_sonic, m_slow.data(), available);
            resample(m_slow.data(), read, out);
        }
    }
    if (m_soxr == nullptr)
        return;
    // Drain the resampler's tail: input null means end of input.
    for (;;) {
        // The resampler's output still has the input channel count. Each pass asks for up to 4096
        // frames, until none come out.
        m_resampled.resize(4096 * size_t(m_input.channels()));
        size_t produced = 0;
        soxr_process(m_soxr, nullptr, 0, nullptr, m_resampled.data(), 4096, &produced);
        if (produced == 0)
            break;
        appendOutput(m_resampled.data(), qsizetype(produced), out);
    }
}

void PcmPipeline::resample(const float* samples, qsizetype frameCount, std::vector<qint16>& out)
{
    if (frameCount <= 0)
        return;
    if (m_soxr == nullptr) {
        appendOutput(samples, frameCount, out);
        return;
    }
    const size_t channels = size_t(m_input.channels());
    // Room for the whole converted chunk plus slack: 1000 frames from 22050 to 44100 Hz gives 2000
    // + 256 frames.
    const size_t room
        = size_t(std::ceil(double(frameCount) * double(m_output.sampleRate()) / m_input.sampleRate())) + 256;
    m_resampled.resize(room * channels);
    size_t offset = 0;
    const size_t total = size_t(frameCount);
    while (offset < total) {
        size_t consumed = 0;
        size_t produced = 0;
        soxr_process(
            m_soxr, samples + offset * channels, total - offset, &consumed, m_resampled.data(), room, &produced);
        appendOutput(m_resampled.data(), qsizetype(produced), out);
        offset += consumed;
        // Stops when the resampler neither takes nor gives anything, so the loop cannot spin.
        if (consumed == 0 && produced == 0)
            break;
    }
}

void PcmPipeline::appendOutput(const float* samples, qsizetype frameCount, std::vector<qint16>& out)
{
    const int inChannels = m_input.channels();
    const int outChannels = m_output.channels();
    const size_t start = out.size();
    out.resize(start + size_t(frameCount * outChannels));
    qint16* target = out.data() + start;
    for (qsizetype frame = 0; frame < frameCount; ++frame) {
        const float* source = samples + frame * inChannels;
        if (inChannels == outChannels) {
            for (int c = 0; c < outChannels; ++c)
                *target++ = toSample(source[c]);
        } else if (inChannels == 1) {
            const qint16 value = toSample(source[0]);
            for (int c = 0; c < outChannels; ++c)
                *target++ = value;
        } else {
            *target++ = toSample((source[0] + source[1]) * 0.5f);
        }
    }
}
