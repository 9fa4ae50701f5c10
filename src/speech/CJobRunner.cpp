/*
 * Starts the engine's two kinds of job, writing an audio file and reading aloud, each on a worker
 * thread with a fresh channel. MakeChannel connects the channel's signals with the engine as
 * context, so worker emissions run on the engine's thread. Launch chains each new worker behind
 * the previous one, so workers run one at a time in start order. Progress and close reach only the
 * dialog that was current when the channel was made. Each channel is deleted on its own thread
 * after its worker's last report.
 */
#include "speech/CJobRunner.h"

#include "speech/CAudioFileJob.h"
#include "speech/CJobChannel.h"
#include "speech/CJobProgressDlg.h"
#include "speech/CMp3Encoder.h"
#include "speech/CSpeechService.h"
#include "speech/CVelVoice.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <chrono>

CJobRunner::CJobRunner(CVelVoice& engine)
    : m_engine(engine)
{
}

// Joins the newest worker, which itself joined every earlier one, so no worker is left running.
CJobRunner::~CJobRunner()
{
    Wait();
}

void CJobRunner::Wait()
{
    if (m_last.joinable())
        m_last.join();
}

CJobChannel* CJobRunner::MakeChannel()
{
    auto* channel = new CJobChannel;
    // The dialog of this job; a later job's dialog never hears from this worker.
    const QPointer<CJobProgressDlg> dialog = m_engine.ProgressDialog();
    CVelVoice* engine = &m_engine;
    // A report is dropped when the dialog was deleted, a later job's dialog has replaced it, or
    // StopRequest() is 1. Messages, statistics and the created flag skip this test and always
    // reach the engine.
    const auto current = [engine, dialog]() -> CJobProgressDlg* {
        if (dialog.isNull() || engine->ProgressDialog() != dialog || engine->StopRequest() == 1)
            return nullptr;
        return dialog.data();
    };
    QObject::connect(channel, &CJobChannel::progress, engine, [current](int percent) {
        if (CJobProgressDlg* target = current())
            target->SetJobProgress(percent);
    });
    QObject::connect(channel, &CJobChannel::closeDialog, engine, [current] {
        if (CJobProgressDlg* target = current())
            target->accept();
    });
    QObject::connect(
        channel, &CJobChannel::message, engine, [engine](const QString& text, const QString& caption, PromptIcon icon) {
            engine->ShowMessage(text, caption, icon);
        });
    QObject::connect(channel, &CJobChannel::openAddress, engine,
        [engine](const QString& address) { engine->OpenWithDesktop(address); });
    QObject::connect(
        channel, &CJobChannel::statsChanged, engine, [engine](const CVelStats& stats) { engine->Stats() = stats; });
    QObject::connect(
        channel, &CJobChannel::finished, engine, [engine](bool created) { engine->SetAudioCreated(created); });
    return channel;
}

template <typename Work> void CJobRunner::Launch(CJobChannel* channel, Work work)
{
    // The new worker takes over the previous thread and joins it before working, so m_last always
    // holds the newest worker.
    std::thread previous = std::move(m_last);
    m_last = std::thread([previous = std::move(previous), channel, work = std::move(work)]() mutable {
        if (previous.joinable())
            previous.join();
        work(*channel);
        // The last the worker does with the channel: one posted call that deletes
        // it on the user-interface thread, after the reports posted before it.
        QMetaObject::invokeMethod(
            channel, [channel] { delete channel; }, Qt::QueuedConnection);
    });
}

void CJobRunner::StartCreateAudioFile()
{
    m_engine.EnableButtons(false);
    CJobChannel* channel = MakeChannel();
    // Decided here rather than on the worker, so that a Cancel cannot slip in
    // between the test and the reset.
    if (m_engine.StopRequest() != 1)
        emit channel->progress(5);
    m_engine.SetStopRequest(0);

    // The whole document is selected in the editor, and its plain text becomes the job's text.
    CAudioJobParams params;
    if (QPlainTextEdit* editor = m_engine.JobEditor()) {
        QTextCursor cursor(editor->document());
        cursor.select(QTextCursor::Document);
        editor->setTextCursor(cursor);
        params.text = editor->toPlainText();
    }
    params.audioFile = m_engine.JobAudioFile();
    // Output format 1 selects MP3; any other value keeps the wave itself as the audio file.
    params.mp3 = m_engine.JobOutputFormat() == 1;
    params.encoder = CMp3Encoder::EncoderProgram();
    params.helpAddress = CMp3Encoder::HelpAddress();
    params.service = m_engine.Service();
    params.stopRequest = &m_engine.StopFlag();
    // The engine's record is reset on this thread before the worker starts, so later statsChanged
    // reports replace a clean record.
    m_engine.SetAudioCreated(false);
    m_engine.Stats().Reset();
    m_engine.Stats().sz_txt = qint32(params.text.size());
    // params is copied into the worker, so the engine's editor and settings may change while the
    // job runs.
    Launch(channel, [params](CJobChannel& jobChannel) { CAudioFileJob::Run(params, jobChannel); });
}

void CJobRunner::StartReadAloud()
{
    CJobChannel* channel = MakeChannel();
    // The stop request is cleared before SpeakAll queues the text.
    m_engine.SetStopRequest(0);
    // The words are highlighted as they are heard, through the speech events.
    if (QPlainTextEdit* editor = m_engine.JobEditor())
        m_engine.SpeakAll(editor);
    CSpeechService* service = m_engine.Service();
    auto* stop = &m_engine.StopFlag();
    // Only the service and the stop flag's address are captured; this worker polls that flag, not
    // the channel's token.
    Launch(channel, [service, stop](CJobChannel& jobChannel) {
        if (stop->load() != 1)
            emit jobChannel.progress(10);
        if (service != nullptr)
            service->WaitUntilDone();
        // A stop during the wait returns without 100 % and without closing the dialog.
        if (stop->load() == 1)
            return;
        emit jobChannel.progress(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (stop->load() != 1)
            emit jobChannel.closeDialog();
    });
}
