#include "gui/voice/VoiceInstallCommands.h"

#include "base/DisplayText.h"
#include "gui/voice/RemoveVoiceDialog.h"
#include "library/Document.h"
#include "render/VoiceEngine.h"
#include "render/VoiceUsers.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/VoiceArchive.h"
#include "synthesis/VoiceInstaller.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

VoiceInstallCommands::VoiceInstallCommands(Document& document, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
{
}

VoiceInstallCommands::~VoiceInstallCommands()
{
    // The window closes: an installation still checking finishes first (it
    // never leaves half a voice behind, but its thread must not outlive us).
    if (m_worker != nullptr)
        m_worker->wait();
}

void VoiceInstallCommands::installVoice()
{
    if (m_installing)
        return;
    FileDialogRequest request;
    request.title = tr("Install Voice");
    request.filter = tr("Downloaded voices (*.tar.bz2 *.tar.gz *.tar.xz *.zip);;"
                        "The model in a voice folder (*.onnx);;All files (*)");
    const std::optional<QString> path = m_document.prompt().openFile(request);
    if (!path || path->isEmpty())
        return;
    // A model file stands for the folder it is in.
    installFrom(path->endsWith(u".onnx"_s, Qt::CaseInsensitive) ? QFileInfo(*path).absolutePath() : *path);
}

void VoiceInstallCommands::installFrom(const QString& path)
{
    if (m_installing)
        return;
    m_installing = true;
    // Busy while the voice is copied and checked; no Cancel, as the check is a
    // few seconds at most and a half-made copy is removed anyway.
    auto* progress = new QProgressDialog(tr("Checking and installing the voice\u2026"), QString(), 0, 0, m_window);
    progress->setObjectName(u"voiceInstallProgress"_s);
    progress->setWindowTitle(tr("Install Voice"));
    progress->setMinimumDuration(0);
    progress->open();
    m_progress = progress;
    // Parameters in, result out: the worker touches no widget.
    m_worker = QThread::create([this, path] {
        QString error;
        QStringList skipped;
        const QString id = VoiceInstaller().install(path, &error, &skipped);
        const QString note = VoiceArchive::skippedNote(skipped);
        QMetaObject::invokeMethod(
            this, [this, id, error, note] { finishInstall(id, error, note); }, Qt::QueuedConnection);
    });
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void VoiceInstallCommands::finishInstall(const QString& id, const QString& error, const QString& note)
{
    m_installing = false;
    m_worker = nullptr; // its last act was to send this; it deletes itself
    // Gone before any message: a message box would take it as its parent.
    delete m_progress;
    if (id.isEmpty()) {
        m_document.prompt().message(error, tr("Install Voice"), PromptIcon::Warning);
    } else {
        // A Kokoro model brings a voice for each of its speakers.
        const std::optional<NeuralVoice> voice = NeuralVoice::checked(NeuralVoice::voicesFolder() + u'/' + id);
        QString done = tr("The voice \"%1\" is installed.").arg(NeuralVoice::readableName(id));
        if (voice && voice->family == NeuralVoice::Family::Kokoro) {
            QStringList names;
            for (int speaker = 0; speaker < voice->voiceCount(); ++speaker)
                names << voice->voiceName(speaker);
            done = tr("The Kokoro model \"%1\" is installed with %n voice(s): %2.", nullptr, int(names.size()))
                       .arg(NeuralVoice::readableName(id), names.join(u", "_s));
        }
        reloadVoices(done + (note.isEmpty() ? QString() : u'\n' + note));
    }
    emit installFinished(id, error);
}

void VoiceInstallCommands::getVoices()
{
    if (m_getVoicesDialog) {
        m_getVoicesDialog->raise();
        m_getVoicesDialog->activateWindow();
        return;
    }
    // Modeless: the catalogue can stay open while a voice downloads and the
    // library is used.
    auto* dialog = new GetVoicesDialog(QString(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &GetVoicesDialog::voiceInstalled, this, &VoiceInstallCommands::voiceDownloaded);
    m_getVoicesDialog = dialog;
    dialog->show();
}

void VoiceInstallCommands::voiceDownloaded(const QString& id)
{
    // The dialog said that it is installed; only a delay needs saying here.
    VoiceEngine* engine = VoiceEngine::ofDocument(m_document);
    if (engine != nullptr && !engine->reloadVoices())
        m_document.prompt().message(tr("The voice \"%1\" is installed. The voice lists change when the running job "
                                       "has finished and Quillomat is started again.")
                                        .arg(NeuralVoice::readableName(id)),
            tr("Voices"));
    emit installFinished(id, QString());
}

void VoiceInstallCommands::removeVoice()
{
    if (m_removeDialog) {
        m_removeDialog->raise();
        m_removeDialog->activateWindow();
        return;
    }
    // Every voice folder, so that one that cannot be used can be removed too.
    const QStringList ids = NeuralVoice::folderNames();
    if (ids.isEmpty()) {
        m_document.prompt().message(
            tr("No neural voice is installed. Use Install Voice\u2026 to add one."), tr("Remove Voice"));
        return;
    }
    QStringList names;
    QStringList tips;
    for (const QString& id : ids) {
        const std::optional<NeuralVoice> voice = NeuralVoice::checked(NeuralVoice::voicesFolder() + u'/' + id);
        if (!voice)
            names << tr("%1 (cannot be used)").arg(DisplayText::clean(id));
        else if (voice->family == NeuralVoice::Family::Kokoro)
            names << tr("%1 \u2014 Kokoro, %n voice(s)", nullptr, voice->voiceCount()).arg(voice->name);
        else
            names << u"%1 \u2014 %2"_s.arg(voice->name, voice->language);
        tips << DisplayText::clean(NeuralVoice::voicesFolder() + u'/' + id);
    }
    // Window-modal, so the library cannot change under the choice; it goes
    // when it closes and the removal carries on from its accepted signal.
    auto* dialog = new RemoveVoiceDialog(names, tips, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, ids] {
        const int index = dialog->chosenIndex();
        if (index >= 0 && index < ids.size())
            removeChosenVoice(ids.at(index));
    });
    m_removeDialog = dialog;
    dialog->open();
}

void VoiceInstallCommands::removeChosenVoice(const QString& id)
{
    const QString name = NeuralVoice::readableName(id);
    const std::vector<const Chapter*> users = VoiceUsers::chaptersUsing(m_document.library(), id);
    QString question = tr("Remove the voice \"%1\"? Its files are deleted.").arg(name);
    if (!users.empty())
        question += u'\n' + VoiceUsers::note(qsizetype(users.size()));
    if (!m_document.prompt().question(question, tr("Remove Voice"), PromptIcon::Question))
        return;
    QString error;
    if (!VoiceInstaller().remove(id, &error)) {
        m_document.prompt().message(error, tr("Remove Voice"), PromptIcon::Warning);
        return;
    }
    VoiceUsers::markOutOfDate(users);
    reloadVoices(tr("The voice \"%1\" is removed.").arg(name));
}

void VoiceInstallCommands::reloadVoices(const QString& done)
{
    VoiceEngine* engine = VoiceEngine::ofDocument(m_document);
    if (engine != nullptr && !engine->reloadVoices()) {
        m_document.prompt().message(done + u' '
                + tr("The voice lists change when the running job has finished and Quillomat is started again."),
            tr("Voices"));
        return;
    }
    m_document.prompt().message(done, tr("Voices"));
}
