// A word-times file beside an audio file, and the subtitles made from it:
// its positions index the chapter's text.
#include "FuzzSupport.h"

#include "base/FileStamp.h"
#include "library/AudioCompanionFiles.h"
#include "render/SubtitleWriter.h"
#include "render/WordTimings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process, so the audio file and its stamp stay the same across runs.
    static const QString audio = fuzzFile(QStringLiteral("chapter.wav"), QByteArray(1000, '\0'));
    // The fuzzed bytes always follow this header, which names the audio file as it is on disk.
    static const QByteArray header = "quillomat-words 1\n" + FileStamp::of(audio)->identity().toUtf8() + '\n';
    const QString words = AudioCompanionFiles::wordTimings(audio);
    // fuzzFile takes a name inside the private folder, so the folder and its slash are cut off:
    // with folder "/tmp/f", "/tmp/f/x" becomes "x".
    fuzzFile(words.mid(fuzzFolder().size() + 1), header + fuzzBytes(data, size));
    for (const bool carried : {false, true}) {
        // Both readers meet the same file.
        const std::optional<WordTimings> timings = carried ? WordTimings::readCarried(audio) : WordTimings::read(audio);
        if (!timings)
            continue;
        // The input's word positions index this fixed two-line text.
        const SubtitleWriter writer(QStringLiteral("It was a dark and stormy night.\nThe rain fell."), timings->words,
            timings->sampleRate, timings->totalFrames);
        for (const QString& extension : SubtitleWriter::formats())
            writer.format(extension, QStringLiteral("Title"));
    }
    return 0;
}
