#pragma once

#include "gui/voice/GetVoicesDialog.h"
#include "gui/voice/RemoveVoiceDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Document;
class QProgressDialog;
class QThread;
class QWidget;

// Preferences → Get Voices…, Install Voice… and Remove Voice: the desktop
// side of the neural voices. Get Voices… opens the voice catalogue, whose
// installations refresh the voice lists as Install Voice… does. Installing asks for a downloaded voice (an archive, or
// the model file in a voice folder), checks and copies it on a worker thread with a busy indicator, then starts the
// speech service again so the voice shows in every voice list at once.
class VoiceInstallCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceInstallCommands)

public:
    VoiceInstallCommands(Document& document, QWidget* window);
    ~VoiceInstallCommands() override;

    void installVoice();
    // Installs `path` (a voice folder or archive) without asking for it.
    void installFrom(const QString& path);
    // Opens the chooser of installed voices and returns; the removal goes on
    // when the user confirms a choice. While the chooser is up, another call
    // brings it to the front.
    void removeVoice();
    bool isInstalling() const { return m_installing; }
    // Opens the voice catalogue (modeless, one at a time) and returns.
    void getVoices();
    // The catalogue's window while it is open, else null.
    GetVoicesDialog* getVoicesDialog() const { return m_getVoicesDialog; }
    // The chooser while it is open, else null.
    RemoveVoiceDialog* removeVoiceDialog() const { return m_removeDialog; }

signals:
    // An installation ended: the voice's folder name, or empty with the reason.
    void installFinished(const QString& id, const QString& error);

private:
    void finishInstall(const QString& id, const QString& error, const QString& note);
    void removeChosenVoice(const QString& id);
    void reloadVoices(const QString& done);
    void voiceDownloaded(const QString& id);

    Document& m_document;
    QWidget* m_window;
    bool m_installing = false;
    QThread* m_worker = nullptr;
    QPointer<QProgressDialog> m_progress;
    QPointer<RemoveVoiceDialog> m_removeDialog;
    QPointer<GetVoicesDialog> m_getVoicesDialog;
};
