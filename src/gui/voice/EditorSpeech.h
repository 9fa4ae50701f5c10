#pragma once

#include "render/VoiceEngine.h"

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <set>

class QPlainTextEdit;

// Speaks an editor's text through the voice engine and selects each word in
// the editor while it is heard. Only the requests this object made are shown
// here, whichever window spoke last.
class EditorSpeech final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorSpeech)

public:
    // Lives as long as `editor` (its parent).
    explicit EditorSpeech(QPlainTextEdit* editor);

    // The engine that speaks; none: nothing is spoken.
    void setEngine(VoiceEngine* engine);

    // The whole text (selected), or from the caret to the end.
    SpeechResult speakAll();
    SpeechResult speakFromCursor();

private:
    SpeechResult speakSelection(int offset);
    void showWord(qint64 request, int position, int length);

    QPlainTextEdit* m_editor;
    QPointer<VoiceEngine> m_engine;
    std::set<qint64> m_requests; // spoken from here, until their end
};
