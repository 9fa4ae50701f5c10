/*
 * Reads an editor's text aloud through a VoiceEngine and follows the speech by selecting each word
 * as the engine reports it. Both speak methods first select the span to be read. speakSelection
 * then hands the selected text and its start offset to the engine and remembers the request id
 * that comes back. showWord acts only for remembered ids, which are dropped when their request
 * finishes or the engine stops, so words from requests made elsewhere leave this editor alone.
 */
#include "gui/voice/EditorSpeech.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace {

// Text of a selection as the synthesiser should read it: the editor's
// paragraph and line separators become line feeds (one unit each, so offsets
// stay those of the editor).
QString plainSelection(const QTextCursor& cursor)
{
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

EditorSpeech::EditorSpeech(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor)
{
}

void EditorSpeech::setEngine(VoiceEngine* engine)
{
    if (engine == m_engine)
        return;
    // The old engine's signals are cut first, and its pending ids are forgotten with it.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    m_requests.clear();
    if (!engine)
        return;
    connect(engine, &VoiceEngine::wordReached, this, &EditorSpeech::showWord);
    connect(engine, &VoiceEngine::finished, this, [this](qint64 request) { m_requests.erase(request); });
    connect(engine, &VoiceEngine::stopped, this, [this] { m_requests.clear(); });
}

SpeechResult EditorSpeech::speakAll()
{
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    m_editor->setTextCursor(cursor);
    return speakSelection(0);
}

SpeechResult EditorSpeech::speakFromCursor()
{
    QTextCursor cursor = m_editor->textCursor();
    // Reading starts at the start of any selection, not at the caret end: with characters 10 to 20
    // selected it starts at 10 and runs to the end of the document.
    const int offset = cursor.selectionStart();
    cursor.setPosition(offset);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    return speakSelection(offset);
}

SpeechResult EditorSpeech::speakSelection(int offset)
{
    // The editor gets the focus even when there is no engine to speak.
    m_editor->setFocus();
    if (!m_engine) {
        SpeechResult result;
        result.failure = SpeechFailure::NoVoice;
        return result;
    }
    const SpeechResult result = m_engine->speak(plainSelection(m_editor->textCursor()), offset);
    if (result.ok())
        m_requests.insert(result.request);
    return result;
}

void EditorSpeech::showWord(qint64 request, int position, int length)
{
    if (!m_requests.contains(request))
        return;
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less. Clamping keeps a late report, arriving after the text has been edited shorter, inside
    // the document.
    const int last = m_editor->document()->characterCount() - 1;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(std::clamp(position, 0, last));
    cursor.setPosition(std::clamp(position + length, 0, last), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}
