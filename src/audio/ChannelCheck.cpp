/*
 * Decodes an audio file with libsndfile and reports its rate, channel count, frame count and
 * whether every channel matches. A mono file is answered from the header alone. Otherwise frames
 * are read as integers in fixed blocks until a difference, the end or a stop request. A stop or a
 * read error yields a default, unreadable result.
 */
#include "audio/ChannelCheck.h"

#include "base/RegularFile.h"

#include <sndfile.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr sf_count_t kBlockFrames = 16384;

struct SndFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

ChannelCheck::Result ChannelCheck::examine(const QString& audioFile, const std::stop_token& stop)
{
    Result result;
    // A negative descriptor means the file could not be opened, and the result stays unreadable.
    const int fd = RegularFile::open(audioFile, std::numeric_limits<qint64>::max(), nullptr);
    if (fd < 0)
        return result;
    SF_INFO info {};
    // libsndfile closes the descriptor with the file, and when it fails.
    const std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!file || info.channels <= 0 || info.samplerate <= 0)
        return result;
    result.sampleRate = info.samplerate;
    result.channels = info.channels;
    if (info.channels == 1) {
        result.readable = true;
        result.identical = true;
        result.frames = info.frames;
        return result;
    }
    // Integers compare exactly: a float round trip could hide a difference.
    std::vector<int> block(size_t(kBlockFrames) * size_t(info.channels));
    // Starts true so that each frame's check can only clear it. The block holds kBlockFrames times
    // channels ints, 32768 for stereo, whatever the file's length.
    result.identical = true;
    for (;;) {
        if (stop.stop_requested())
            return Result {};
        const sf_count_t read = sf_readf_int(file.get(), block.data(), kBlockFrames);
        if (read <= 0)
            break;
        result.frames += read;
        for (sf_count_t frame = 0; frame < read && result.identical; ++frame) {
            const int* samples = block.data() + frame * info.channels;
            for (int channel = 1; channel < info.channels; ++channel)
                result.identical = result.identical && samples[channel] == samples[0];
        }
        if (!result.identical) {
            // The answer is known; the length is what the header says.
            result.frames = info.frames;
            break;
        }
    }
    // An error during reading makes the whole answer unreadable, even when a difference was
    // already found.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return Result {};
    result.readable = true;
    return result;
}
