#pragma once

#include <QList>

class QPlainTextEdit;
class QWidget;

// What a window with voice controls hands the voice engine for a job: the
// window, the editor whose text is spoken and the buttons that are off while
// the job runs. Any pointer may be null where the window lacks that control.
// The lists and sliders stay the window's own (VoiceSettingsWidget).
struct VoiceControls
{
    QWidget* window = nullptr; // owner of messages
    QPlainTextEdit* editor = nullptr; // the text spoken and highlighted
    QList<QWidget*> buttons; // "Speak", "Generate Audio", "Play": off while a job runs
};
