#pragma once

#include "ui/VoiceControls.h"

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
// slider (0..100), each slider with its value. The widget fills the quality
// list once; the voice engine fills the voice list and sets up the sliders; the
// widget holds the speed and volume it shows, and a user's move of a slider is
// applied to the voice at once.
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

    // `window` owns the messages of the voice engine (and, with
    // `engineShowsValues`, the engine writes the moved slider's value itself).
    VoiceSettingsWidget(Arrangement arrangement, QWidget* window, bool engineShowsValues, QWidget* parent = nullptr);
    ~VoiceSettingsWidget() override = default;

    // Puts a list in front of the voice list, in the same row (Stacked only).
    void addLeadingList(QLabel* label, QComboBox* list);

    // The controls as the voice engine takes them; the host adds its editor and buttons.
    VoiceControls controls() const;
    // The engine that hears the sliders (none: a moved slider does nothing).
    void setEngine(VoiceEngine* engine) { m_engine = engine; }

    // Holds and shows `speed` and `volume` and places the sliders there
    // without applying them to the voice.
    void setSpeedAndVolume(const QString& speed, const QString& volume);
    QString speedText() const { return m_speed; }
    QString volumeText() const { return m_volume; }
    // Forgets the held speed and volume (the sliders stay).
    void clearValues();
    // Shows the held speed and volume again.
    void showValues();

    // Selects the first item of `list` that begins with `text`, in any case,
    // without signals; an empty text names no item. False when none matches.
    static bool selectByPrefix(QComboBox* list, const QString& text);
    // Integer value of a decimal text; text that is not a number counts as 0.
    static int numberOf(const QString& text, int fallback);

    QComboBox* voiceList() const { return m_voice; }
    QComboBox* qualityList() const { return m_quality; }
    QSlider* speedSlider() const { return m_speedSlider; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    QLineEdit* speedValue() const { return m_speedValue; }
    QLineEdit* volumeValue() const { return m_volumeValue; }

private:
    void buildRow();
    void buildStacked();
    void fillQualities();
    void onSliderMoved(QSlider* slider);

    Arrangement m_arrangement;
    QWidget* m_window;
    bool m_engineShowsValues;
    VoiceEngine* m_engine = nullptr;
    QString m_speed;
    QString m_volume;

    QComboBox* m_voice = nullptr;
    QComboBox* m_quality = nullptr;
    QLineEdit* m_speedValue = nullptr;
    QLineEdit* m_volumeValue = nullptr;
    QSlider* m_speedSlider = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QGridLayout* m_lists = nullptr; // Stacked: the row of lists
};
