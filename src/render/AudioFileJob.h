#pragma once

#include "audio/AudioFormat.h"
#include "audio/AudioTags.h"
#include "library/PronunciationRules.h"
#include "library/RenderStatistics.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stop_token>

class JobChannel;
class SpeechService;

// What an audio creation needs, taken on the user-interface thread.
struct AudioJobParams
{
    QString text; // the editor's text
    QString audioFile; // target .wav or .mp3
    bool mp3 = false;
    QString encoder; // MP3 encoder program
    QString helpAddress; // shown when the encoder is missing
    SpeechService* service = nullptr; // none when the speech voice failed
    AudioFormat format; // the audio quality chosen when the job started
    std::shared_ptr<const PronunciationRules> rules; // how to say the text; none: as written
    AudioTags tags; // ID3v2 for MP3, RIFF INFO for WAV
    QStringList subtitles; // subtitle files to write beside the audio: "srt", "vtt", "lrc"
    std::stop_token stop; // this job's own: Cancel of this job and nothing else
};

// What it made.
struct AudioJobResult
{
    RenderStatistics stats;
    bool created = false; // the audio file was written
    bool aborted = false;
};

// Renders a text into an audio file on a worker thread: speaks it into a
// temporary "KELxxxx.tmp.wav" beside the audio file, then either moves that
// over the audio file (WAV) or has the encoder turn it into the audio file
// (MP3). A made audio file gets its tags and, beside it, the record of what
// it was made from (RenderFingerprint) and the subtitles asked for, timed by
// the speech's own word events; subtitles of other formats, which no longer
// match the audio, go. Reports progress, messages and
// statistics through the channel only.
class AudioFileJob final
{
public:
    static AudioJobResult run(const AudioJobParams& params, JobChannel& channel);
};
