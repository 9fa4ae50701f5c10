#pragma once

#include "library/VoiceSettings.h"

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
    // `window` (the dialog) owns the messages of the voice engine.
    VoicePreferencesGroup(const QString& title, QWidget* window);
    ~VoicePreferencesGroup() override = default;

    // Binds the document's voice engine to the controls, then shows the
    // configured values.
    void initialise(Document& document, const VoiceSettings& defaults);
    // The same, starting from the configuration's defaults for new books.
    void initialiseFromConfiguration(Document& document);

    // The format, voice, quality, speed and volume as shown.
    VoiceSettings settings() const;

private:
    QWidget* m_window;
    QComboBox* m_format = nullptr;
    VoiceSettingsWidget* m_voice = nullptr;
};
