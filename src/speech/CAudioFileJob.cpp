/*
 * Renders a job's text to a temporary wave file through the speech service, then either renames
 * that file to the requested audio file or hands it to the MP3 encoder. All reports to the user go
 * out as signals on the job's channel. Progress is emitted only while the stop token has not been
 * triggered. A stop seen after speaking deletes the temporary wave and returns a result marked
 * aborted. Otherwise the statistics are published, 100 % is shown and the dialog is closed.
 */
#include "speech/CAudioFileJob.h"

#include "speech/CJobChannel.h"
#include "speech/CMp3Encoder.h"
#include "speech/CSpeechService.h"
#include "speech/CWavFileStream.h"
#include "speech/TempFileName.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Wall-clock seconds since the epoch, narrowed to 32 bits for the statistics fields.
qint32 Now()
{
    return qint32(QDateTime::currentSecsSinceEpoch());
}

// Size in bytes, clamped to the largest qint32 so a larger file reports that maximum rather than
// wrapping; 0 when the file does not exist.
qint32 FileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max())) : 0;
}

} // namespace

CAudioJobResult CAudioFileJob::Run(const CAudioJobParams& params, CJobChannel& channel)
{
    CAudioJobResult result;
    const std::stop_token& stop = params.stop;
    // Once a stop is requested, progress goes quiet, so a cancelled dialog gets no further
    // updates.
    const auto report = [&](int percent) {
        if (!stop.stop_requested())
            emit channel.progress(percent);
    };
    // Shared exit for a stop: drops the temporary wave, marks the result aborted, publishes the
    // statistics gathered so far and tells the user.
    const auto abort = [&](const QString& wavPath) {
        QFile::remove(wavPath);
        result.aborted = true;
        emit channel.statsChanged(result.stats);
        emit channel.message(u"Aborted the process"_s, QString(), PromptIcon::Information);
        return result;
    };

    // The temporary name is made unique on disk, then only its name is used.
    const QString holder = MakeTempFileName(params.audioFile);
    // The holder file only reserved a unique name. Removing it frees the name, and the wave is
    // written beside it with a .wav suffix. An empty name leaves wavPath empty and haveFormat
    // false.
    if (!holder.isEmpty())
        QFile::remove(holder);
    const QString wavPath = holder.isEmpty() ? QString() : holder + u".wav"_s;

    CSpeechService* service = params.service;
    // Speaking needs a service, a valid format and a temporary path; without any of them ok stays
    // false and the job ends with the could-not-be-created message.
    const bool haveFormat = service != nullptr && params.format.IsValid() && !wavPath.isEmpty();
    report(10);

    bool ok = false;
    std::shared_ptr<CWavFileStream> stream;
    if (haveFormat && !stop.stop_requested()) {
        stream = CWavFileStream::Create(wavPath, params.format);
        if (stream) {
            ok = true;
            result.stats.Reset();
            result.stats.wav_start = Now();
            result.stats.sz_txt = qint32(params.text.size());
            emit channel.statsChanged(result.stats);
            // A negative return is reported but does not clear ok; whether the wave is kept still
            // depends on Close.
            if (service->Speak(params.text, stream) < 0)
                emit channel.message(u"Speaking error\r\n"_s, QString(), PromptIcon::Information);
        }
    }
    report(20);
    // The stream is closed only after this wait, so it stays open until the service has finished
    // speaking.
    if (service != nullptr)
        service->WaitUntilDone();
    if (stream) {
        // A failed close fails the whole job even if speaking succeeded.
        ok = stream->Close() && ok;
        stream.reset();
    }

    // Stop is checked again after the 80 % report, so a late cancel still discards the wave before
    // any rename or encoding.
    if (stop.stop_requested())
        return abort(wavPath);
    report(80);
    if (stop.stop_requested())
        return abort(wavPath);

    if (!ok) {
        // A half-written temporary file is of no use to anyone.
        if (!wavPath.isEmpty())
            QFile::remove(wavPath);
        emit channel.message(u"Audio file could not be Created"_s, u"Errors Occured"_s, PromptIcon::Information);
    } else {
        // Wave size and end time are recorded before encoding starts.
        result.stats.sz_wav = FileSize(wavPath);
        result.stats.wav_end = Now();
        if (params.mp3) {
            report(90);
            if (stop.stop_requested())
                return abort(wavPath);
            result.stats.mp3_start = Now();
            const CMp3Encoder::Result encoded = CMp3Encoder::Encode(params.encoder, wavPath, params.audioFile);
            switch (encoded.outcome) {
            case CMp3Encoder::Outcome::NotStarted:
                emit channel.message(u"Mp3 encoder lame is not found in path. Please download and install. \n"
                                     u"For additional instructions, please visit "_s
                        + params.helpAddress,
                    QString(), PromptIcon::Information);
                // Besides the message, the help address is opened so the user can fetch the
                // encoder.
                emit channel.openAddress(params.helpAddress);
                break;
            case CMp3Encoder::Outcome::Failed:
            case CMp3Encoder::Outcome::Crashed:
                emit channel.message(
                    u"Audio file could not be Created"_s, u"Errors Occured"_s, PromptIcon::Information);
                break;
            case CMp3Encoder::Outcome::Encoded:
                result.created = true;
                break;
            }
            // The temporary wave is removed whatever the encoder's outcome.
            QFile::remove(wavPath);
            if (result.created && QFileInfo::exists(params.audioFile)) {
                result.stats.sz_mp3 = FileSize(params.audioFile);
                result.stats.mp3_end = Now();
            }
        } else {
            // Any existing audio file is removed first, because QFile::rename does not overwrite;
            // created reflects whether the rename succeeded.
            QFile::remove(params.audioFile);
            result.created = QFile::rename(wavPath, params.audioFile);
        }
    }
    // Published on every path that was not aborted, failures included.
    emit channel.statsChanged(result.stats);

    report(100);
    // Long enough for 100 % to be seen before the dialog closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A stop requested during the pause suppresses the close; the result is still returned as
    // built.
    if (!stop.stop_requested())
        emit channel.closeDialog();
    return result;
}
