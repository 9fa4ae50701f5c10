#pragma once

#include "ui/VoiceControls.h"

#include <QGroupBox>
#include <QString>
#include <QtGlobal>

class Document;
class QComboBox;
class VoiceSettingsWidget;

// The voice configuration shared by the two preference dialogs: the output
// format and the voice settings (voice, audio quality, speed and volume). The
// voice engine fills the voice and quality lists and sets up the sliders; the
// group then shows the configured values. Moving a slider applies it to the
// shared voice at once.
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

    VoicePreferencesGroup(const QString& title, QWidget* window);
    ~VoicePreferencesGroup() override = default;

    // The group's controls as the voice engine takes them, owned by `window`.
    VoiceControls controls() const;

    // Shows the held values, binds the document's voice engine to the window and
    // lets it set up the lists and sliders, then selects the configured values.
    void initialise(Document& document, const Defaults& defaults);
    // The same, starting from the configuration's defaults for new books.
    void initialiseFromConfiguration(Document& document);

    // The values as shown: the texts of the three lists, the held speed and volume.
    QString formatText() const;
    QString voiceText() const;
    QString qualityText() const;
    QString speedText() const;
    QString volumeText() const;

    // Shows the held values again (format, speed, volume).
    void showValues();
    // Takes the format index from its list into the held value.
    void takeValues();

private:
    int m_formatIndex = 0;
    QComboBox* m_format = nullptr;
    VoiceSettingsWidget* m_voice = nullptr;
};
