#pragma once

#include "voicecatalogue/CatalogueVoice.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;

// How a voice's download ended.
struct VoiceDownloadResult
{
    enum class Outcome {
        Installed, // `id` is the installed voice's folder name
        Failed, // `message` says why; nothing was installed and nothing stays
        Cancelled, // nothing stays
        Interrupted, // the files so far stay, and the next download of the voice goes on from there
    };
    Outcome outcome = Outcome::Failed;
    QString id;
    QString message;
    QString note; // files the installer left out, if any
};

// Downloads a catalogue voice's files into a hidden folder in the voices
// folder (".download-KEY"), checks each one's size and MD5 checksum, and then
// installs the voice through VoiceInstaller. A transfer cut short goes on
// with a Range request where it stopped (a server that ignores the range is
// read from the start again), also in a later run, since the partial files
// stay until the voice is installed or the download fails or is cancelled.
// Runs on the event loop of the thread that owns it; only the checks and the
// installation, which read whole files and start a process, run on a thread
// of their own.
class VoiceDownload final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceDownload)

public:
    // A server that sends nothing for this long has dropped the transfer.
    static constexpr int kStallTimeoutMs = 30000;
    // Tries in a row that bring no new bytes of a file, the first included,
    // before the download counts as interrupted.
    static constexpr int kMaxAttempts = 5;

    // `checker` as for VoiceInstaller (empty: quillomat-cli beside the program).
    explicit VoiceDownload(QString checker = {}, QObject* parent = nullptr);
    // Stops a transfer (its files stay, as after interrupt()); waits for an
    // installation under way.
    ~VoiceDownload() override;

    // Starts downloading and installing `voice`; finished() follows, never
    // from within this call.
    void start(const CatalogueVoice& voice);
    // Stops and removes what was downloaded. False once the installation
    // runs, which cannot be stopped (it leaves no half voice either way).
    bool cancel();
    // Stops and keeps what was downloaded for the next try.
    void interrupt();
    bool isRunning() const { return m_running; }
    bool isInstalling() const { return m_installThread != nullptr; }

    // The hidden folder in which the voice `key` is downloaded.
    static QString partialFolder(const QString& key);

signals:
    // Bytes of the voice's files present so far, of `total`.
    void progress(qint64 done, qint64 total);
    // The files are complete; they are checked and installed now.
    void installing();
    void finished(const VoiceDownloadResult& result);

private:
    bool prepare(QString* error);
    void nextFile();
    void request();
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void retryOrInterrupt(const QString& reason);
    void checkAndInstall();
    void dropReply();
    // Reports `result`; the downloaded files stay only with `keepFiles`.
    void end(const VoiceDownloadResult& result, bool keepFiles);
    void fail(const QString& message) { end({VoiceDownloadResult::Outcome::Failed, {}, message, {}}, false); }
    const CatalogueFile& currentFile() const { return m_voice.files.at(m_index); }

    QString m_checker;
    QNetworkAccessManager* m_network = nullptr;
    CatalogueVoice m_voice;
    QString m_folder; // .download-KEY/KEY: the voice's files, under the name it is installed by
    std::unique_ptr<QLockFile> m_lock;
    QNetworkReply* m_reply = nullptr;
    QFile m_file;
    QThread* m_installThread = nullptr;
    bool m_running = false;
    bool m_accepting = false; // the answer's body belongs in the file
    bool m_restarted = false; // the file was started over after a refused range
    std::size_t m_index = 0;
    int m_attempts = 0;
    qint64 m_doneBefore = 0; // bytes of the files before the current one
    qint64 m_written = 0; // bytes in the current file
    qint64 m_writtenBefore = 0; // bytes in it when the last request was made
    int m_generation = 0;
};

Q_DECLARE_METATYPE(VoiceDownloadResult)
