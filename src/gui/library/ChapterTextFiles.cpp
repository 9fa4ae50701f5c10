/*
 * Reads, writes and picks a chapter's text and audio files, and reports every failure to the user
 * through the shared Prompt. load and save convert the editor text through the library codec.
 * chooseTextFile first offers to strip the library boilerplate with loadLibraryText, and only when
 * that is declined or does not apply does it load the whole file.
 */
#include "gui/library/ChapterTextFiles.h"

#include "base/AtomicSave.h"
#include "base/Prompt.h"
#include "base/RegularFile.h"
#include "bookimport/LibraryBoilerplate.h"
#include "library/TextFileCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

ChapterTextFiles::ChapterTextFiles(Prompt& prompt)
    : m_prompt(prompt)
{
}

void ChapterTextFiles::load(QPlainTextEdit* editor, const QString& path) const
{
    // A missing file is not an error: the editor keeps its current text and no message is shown.
    if (editor == nullptr || path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString reason;
    // Reading is capped at kMaxTextFileBytes. On failure `reason` holds the cause that is added to
    // the message.
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxTextFileBytes, &reason);
    if (!bytes) {
        m_prompt.message(tr("File Read Error:\nCould not access %1").arg(path) + u'\n' + reason, {}, PromptIcon::Error);
        return;
    }
    editor->setPlainText(decodeEditorText(*bytes));
}

bool ChapterTextFiles::save(const QPlainTextEdit* editor, const QString& path) const
{
    // An empty path is reported to the user. A null editor fails silently.
    if (path.isEmpty()) {
        m_prompt.message(tr("Please enter a file Name to save the text to!"), {}, PromptIcon::Information);
        return false;
    }
    if (editor == nullptr)
        return false;
    if (!saveFileAtomically(path, encodeEditorText(editor->toPlainText()))) {
        m_prompt.message(tr("File Write Error:\nCould not access %1").arg(path), {}, PromptIcon::Error);
        return false;
    }
    return true;
}

std::optional<QString> ChapterTextFiles::chooseTextFile(QPlainTextEdit* editor, const QString& path) const
{
    FileDialogRequest request;
    request.title = tr("Open");
    request.initialPath = path;
    request.filter = tr("Text Files (*.txt);;Rtf Files (*.rtf)");
    const std::optional<QString> chosen = m_prompt.openFile(request);
    // A stripped library text returns none, so the chapter keeps its own file and the source is
    // never overwritten with less. Cancelling also returns none.
    if (!chosen || loadLibraryText(editor, *chosen))
        return std::nullopt;
    load(editor, *chosen);
    return chosen;
}

bool ChapterTextFiles::loadLibraryText(QPlainTextEdit* editor, const QString& path) const
{
    QFile file(path);
    // Any open or read failure here returns false, so chooseTextFile falls back to load, which
    // reports the error.
    if (editor == nullptr || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const LibraryTextParts parts = LibraryBoilerplate::splitPlainText(decodeEditorText(bytes));
    if (!parts.hasBoilerplate())
        return false;
    // After simplified() has collapsed whitespace, this counts the space-separated words. For
    // example, "a  b\nc" becomes "a b c", which is 3 words.
    const auto words = [](const QString& text) {
        return text.split(u' ', Qt::SkipEmptyParts).size();
    };
    const QString question = tr("%1 is a book of the free e-text library. Leave out its header (%2 words), its "
                                "licence (%3 words) and its [Illustration] markers?\n\nThe file itself is not "
                                "changed; the chapter keeps its own text file.")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(words(parts.header.simplified()))
                                 .arg(words(parts.licence.simplified()));
    // Declining returns false, so the caller loads the whole file unchanged.
    if (!m_prompt.question(question, tr("Import TextFile")))
        return false;
    editor->setPlainText(LibraryBoilerplate::withoutIllustrationMarkers(parts.body, false, false));
    return true;
}

std::optional<QString> ChapterTextFiles::chooseAudioFile(const QString& path) const
{
    FileDialogRequest request;
    request.title = tr("Save As");
    request.initialPath = path;
    request.filter = tr("Audio Files (*.wav);;Mp3 Files (*.mp3)");
    request.defaultSuffix = u"wav"_s;
    const std::optional<QString> chosen = m_prompt.saveFile(request);
    if (!chosen)
        return std::nullopt;
    // The chosen path is made absolute before it is stored.
    return QFileInfo(*chosen).absoluteFilePath();
}
