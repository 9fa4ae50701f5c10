#pragma once

#include "library/VoiceSettings.h"

#include <QString>
#include <QWidget>

class VoiceEngine;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

// The voice controls of the Chapter page and of the preference dialogs: the
// voice and audio quality lists, the speed slider (-10..10) and the volume
// slider (0..100), each slider with its value. The widget owns its lists: it
// fills the quality list once, and the voice list from the voice engine's
// voices when it is bound to the engine and again when the installed voices
// change (voicesChanged), keeping the choice. The value boxes show the speed
// and volume the widget holds; a user's move of a slider is applied to the
// voice at once.
class VoiceSettingsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VoiceSettingsWidget)

public:
    enum class Arrangement {
        // One row of four columns with mnemonic labels (the Chapter page).
        Row,
        // The lists above, the sliders below (the preference dialogs).
        Stacked,
    };

    explicit VoiceSettingsWidget(Arrangement arrangement, QWidget* parent = nullptr);
    ~VoiceSettingsWidget() override = default;

    // Puts a list in front of the voice list, in the same row (Stacked only).
    void addLeadingList(QLabel* label, QComboBox* list);

    // Binds the engine that hears the sliders and lists the voices (none: a
    // moved slider does nothing). The voice list is filled when the engine is
    // another than before.
    void setEngine(VoiceEngine* engine);
    VoiceEngine* engine() const { return m_engine; }

    // The chosen voice's id and the chosen quality's format number, as the
    // engine applies them.
    QString voiceId() const;
    int qualityFormatNumber() const;

    // Shows the voice, quality, speed and volume of `settings` without applying
    // them to the voice and without signals. The voice is the one
    // matchVoiceName() picks, the first voice when it picks none.
    void showSettings(const VoiceSettings& settings);
    // The voice, quality, speed and volume as shown; the format is left at its default.
    VoiceSettings settings() const;

    // Shows `speed` and `volume` and places the sliders there without applying
    // them to the voice.
    void setSpeedAndVolume(int speed, int volume);
    // Empties the value boxes (the sliders stay).
    void clearValues();

    QComboBox* voiceList() const { return m_voice; }
    QComboBox* qualityList() const { return m_quality; }
    QSlider* speedSlider() const { return m_speedSlider; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    QLineEdit* speedValue() const { return m_speedValue; }
    QLineEdit* volumeValue() const { return m_volumeValue; }

signals:
    // The voice list was filled again after the installed voices changed.
    void voicesRefilled();

private:
    void buildRow();
    void buildStacked();
    void setUpSliders();
    void fillQualities();
    void fillVoices();
    void onSliderMoved(QSlider* slider);

    Arrangement m_arrangement;
    VoiceEngine* m_engine = nullptr;

    QComboBox* m_voice = nullptr;
    QComboBox* m_quality = nullptr;
    QLineEdit* m_speedValue = nullptr;
    QLineEdit* m_volumeValue = nullptr;
    QSlider* m_speedSlider = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QGridLayout* m_lists = nullptr; // Stacked: the row of lists
};
