#include "render/AudioFileJob.h"

#include "audio/Mp3Encoder.h"
#include "audio/WavFileStream.h"
#include "base/AtomicSave.h"
#include "library/AudioCompanionFiles.h"
#include "render/JobChannel.h"
#include "render/RenderFingerprint.h"
#include "render/RenderTempFile.h"
#include "render/SubtitleWriter.h"
#include "render/WordTimings.h"
#include "synthesis/SpeechService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

qint32 now()
{
    return qint32(QDateTime::currentSecsSinceEpoch());
}

qint32 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max())) : 0;
}

// Puts `from` in the place of `to` in one step: `to` is never missing, and
// stays as it was when the rename fails.
bool replaceFile(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// What the audio is made from: the voice, speed and volume the service
// speaks with as the job queues its text.
RenderSettings settingsOf(const AudioJobParams& params)
{
    RenderSettings settings;
    settings.text = params.text;
    if (params.service != nullptr) {
        if (const VoiceToken* voice = params.service->voice()) {
            settings.voice = voice->name;
            settings.voiceId = voice->id;
        }
        settings.speed = params.service->rate();
        settings.volume = params.service->volume();
    }
    settings.sampleRate = params.format.sampleRate();
    settings.channels = params.format.channels();
    settings.mp3 = params.mp3;
    if (params.rules)
        settings.rules = RenderFingerprint::rulesFor(*params.rules, params.text);
    return settings;
}

// The subtitles asked for, beside the audio file; the others go.
void writeSubtitles(
    const AudioJobParams& params, const std::vector<TimedWord>& words, quint64 frames, JobChannel& channel)
{
    const SubtitleWriter writer(params.text, words, params.format.sampleRate(), frames);
    for (const QString& extension : SubtitleWriter::formats()) {
        const QString path = AudioCompanionFiles::subtitle(params.audioFile, extension);
        if (!params.subtitles.contains(extension)) {
            QFile::remove(path);
            continue;
        }
        const QString content = writer.format(extension, params.tags.title, params.tags.artist, params.tags.album);
        if (!saveFileAtomically(path, content.toUtf8()))
            emit channel.message(
                QCoreApplication::translate("AudioFileJob", "File Write Error:\nCould not access %1").arg(path),
                QString(), PromptIcon::Warning);
    }
}

} // namespace

AudioJobResult AudioFileJob::run(const AudioJobParams& params, JobChannel& channel)
{
    AudioJobResult result;
    const std::stop_token& stop = params.stop;
    const auto report = [&](int percent) {
        if (!stop.stop_requested())
            emit channel.progress(percent);
    };
    const auto abort = [&]() {
        result.aborted = true;
        emit channel.statsChanged(result.stats);
        emit channel.message(
            QCoreApplication::translate("AudioFileJob", "Aborted the process"), QString(), PromptIcon::Information);
        return result;
    };

    // Rules that make the text too long to speak stop the job before anything
    // is written, with the rule named; the audio file stays as it was.
    QString rulesProblem;
    if (params.rules && !params.rules->apply(params.text, &rulesProblem)) {
        emit channel.message(
            rulesProblem, QCoreApplication::translate("AudioFileJob", "Pronunciation Rules"), PromptIcon::Warning);
        emit channel.statsChanged(result.stats);
        emit channel.finished(false);
        if (!stop.stop_requested())
            emit channel.closeDialog();
        return result;
    }

    // A killed job leaves its temporary WAV (often hundreds of MB) behind.
    RenderTempFile::removeStale(QFileInfo(params.audioFile).absolutePath());
    // Removes whatever it holds when the job ends, however it ends.
    RenderTempFile temp(params.audioFile);
    const QString wavPath = temp.wavPath();

    SpeechService* service = params.service;
    const bool haveFormat = service != nullptr && params.format.isValid() && !wavPath.isEmpty();
    report(10);

    bool ok = false;
    RenderSettings settings;
    std::shared_ptr<WavFileStream> stream;
    if (haveFormat && !stop.stop_requested()) {
        stream = WavFileStream::create(wavPath, params.format);
        if (stream && !params.mp3)
            stream->setInfo(params.tags.title, params.tags.artist, params.tags.album);
        if (stream)
            stream->collectWords(true); // for the subtitles and the read-along book
        if (stream) {
            ok = true;
            result.stats.reset();
            result.stats.wav_start = now();
            result.stats.sz_txt = qint32(params.text.size());
            emit channel.statsChanged(result.stats);
            // What the request is spoken with; the service's settings may change while it runs.
            settings = settingsOf(params);
            if (service->speak(params.text, stream, params.rules) < 0) {
                ok = false;
                emit channel.message(QCoreApplication::translate("AudioFileJob", "Speaking error\r\n"), QString(),
                    PromptIcon::Information);
            }
        }
    }
    report(20);
    if (service != nullptr)
        service->waitUntilDone();
    std::vector<TimedWord> words;
    quint64 frames = 0;
    if (stream) {
        ok = stream->close() && ok;
        for (const SpeechEvent& event : stream->takeWords())
            words.push_back({event.wordPos, event.wordLen, event.streamFrame});
        frames = stream->framesWritten();
        stream.reset();
        WordTimings::coverEveryWord(params.text, words);
    }

    if (stop.stop_requested())
        return abort();
    report(80);
    if (stop.stop_requested())
        return abort();

    if (!ok) {
        // The audio file and its statistics stay as they were.
        emit channel.message(QCoreApplication::translate("AudioFileJob", "Audio file could not be Created"),
            QCoreApplication::translate("AudioFileJob", "Errors Occured"), PromptIcon::Information);
    } else {
        result.stats.sz_wav = fileSize(wavPath);
        result.stats.wav_end = now();
        if (params.mp3) {
            report(90);
            if (stop.stop_requested())
                return abort();
            result.stats.mp3_start = now();
            // The encoder writes beside the audio file; only a whole MP3 replaces it.
            const QString mp3Path = temp.mp3Path();
            const Mp3Encoder::Result encoded = Mp3Encoder::encode(params.encoder, wavPath, mp3Path, params.tags);
            switch (encoded.outcome) {
            case Mp3Encoder::Outcome::NotStarted:
                emit channel.message(QCoreApplication::translate("AudioFileJob",
                                         "Mp3 encoder lame is not found in path. Please download and install. \n"
                                         "For additional instructions, please visit ")
                        + params.helpAddress,
                    QString(), PromptIcon::Information);
                emit channel.openAddress(params.helpAddress);
                break;
            case Mp3Encoder::Outcome::Failed:
            case Mp3Encoder::Outcome::Crashed:
                emit channel.message(QCoreApplication::translate("AudioFileJob", "Audio file could not be Created"),
                    QCoreApplication::translate("AudioFileJob", "Errors Occured"), PromptIcon::Information);
                break;
            case Mp3Encoder::Outcome::Encoded:
                result.created = replaceFile(mp3Path, params.audioFile);
                if (!result.created)
                    emit channel.message(QCoreApplication::translate("AudioFileJob", "Audio file could not be Created"),
                        QCoreApplication::translate("AudioFileJob", "Errors Occured"), PromptIcon::Information);
                break;
            }
            if (result.created) {
                result.stats.sz_mp3 = fileSize(params.audioFile);
                result.stats.mp3_end = now();
            }
        } else {
            result.created = replaceFile(wavPath, params.audioFile);
            if (!result.created)
                emit channel.message(QCoreApplication::translate("AudioFileJob", "Audio file could not be Created"),
                    QCoreApplication::translate("AudioFileJob", "Errors Occured"), PromptIcon::Information);
        }
    }
    if (result.created) {
        writeSubtitles(params, words, frames, channel);
        // Without them a read-along book renders the chapter again; nothing else needs them.
        WordTimings timings {params.format.sampleRate(), frames, {}, settings.voice, std::move(words)};
        if (params.service != nullptr && params.service->voice() != nullptr)
            timings.language = params.service->voice()->language;
        timings.write(params.audioFile);
        RenderFingerprint::record(params.audioFile, settings);
    }
    // Nothing of the job is left in the folder by the time it reports.
    temp.remove();
    // What the job measured; the chapter takes it only when the file was made.
    emit channel.statsChanged(result.stats);
    emit channel.finished(result.created);

    report(100);
    // Long enough for 100 % to be seen before the dialog closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!stop.stop_requested())
        emit channel.closeDialog();
    return result;
}
