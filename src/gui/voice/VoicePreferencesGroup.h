#pragma once

#include <QGroupBox>
#include <QString>
#include <QtGlobal>

class Document;
class QComboBox;
class VoiceSettingsWidget;

// The voice configuration shared by the two preference dialogs: the output
// format and the voice settings (voice, audio quality, speed and volume). The
// controls fill their own lists; the group shows the configured values and
// reads what is chosen straight from the controls. Moving a slider applies it
// to the shared voice at once.
class VoicePreferencesGroup final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoicePreferencesGroup)

public:
    // The configured values the group starts from.
    struct Defaults
    {
        QString format; // cnf_out_fmt
        QString voice;
        QString quality;
        QString speed;
        QString volume;
    };

    // `window` (the dialog) owns the messages of the voice engine.
    VoicePreferencesGroup(const QString& title, QWidget* window);
    ~VoicePreferencesGroup() override = default;

    // Binds the document's voice engine to the controls, then shows the
    // configured values.
    void initialise(Document& document, const Defaults& defaults);
    // The same, starting from the configuration's defaults for new books.
    void initialiseFromConfiguration(Document& document);

    // The values as shown: the texts of the three lists, the speed and volume.
    QString formatText() const;
    QString voiceText() const;
    QString qualityText() const;
    QString speedText() const;
    QString volumeText() const;

private:
    QWidget* m_window;
    QComboBox* m_format = nullptr;
    VoiceSettingsWidget* m_voice = nullptr;
};
