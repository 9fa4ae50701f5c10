#pragma once

#include <QList>

class QAbstractSlider;
class QComboBox;
class QPlainTextEdit;
class QWidget;

// The voice controls a window hands to the voice engine. Any pointer may be
// null where the window lacks that control.
struct VoiceControls
{
    QWidget* window = nullptr; // owner of messages; receives speech events
    QComboBox* voiceList = nullptr; // installed voices; item data: the voice id
    QComboBox* qualityList = nullptr; // audio qualities; item data: the format number
    QAbstractSlider* speedSlider = nullptr; // -10..10
    QAbstractSlider* volumeSlider = nullptr; // 0..100
    QWidget* speedValue = nullptr; // QLabel or read-only QLineEdit showing the speed
    QWidget* volumeValue = nullptr; // QLabel or read-only QLineEdit showing the volume
    QPlainTextEdit* editor = nullptr; // the text spoken and highlighted
    QList<QWidget*> buttons; // OK, "Speak", "Generate Audio", "Play": off while a job runs
};
