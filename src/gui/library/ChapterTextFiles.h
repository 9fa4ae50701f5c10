#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

class Prompt;
class QPlainTextEdit;

// The text and audio files of a chapter as its page reads, writes and chooses
// them, telling the user through the prompt what went wrong.
class ChapterTextFiles final
{
    Q_DECLARE_TR_FUNCTIONS(ChapterTextFiles)

public:
    explicit ChapterTextFiles(Prompt& prompt);

    // Shows the text of `path` in the editor (nothing when there is no such
    // file; a message when it cannot be read).
    void load(QPlainTextEdit* editor, const QString& path) const;
    // Writes the editor's text into `path` (UTF-8, CR LF); false after a message.
    bool save(const QPlainTextEdit* editor, const QString& path) const;
    // Loads the book's own text of a library text file when the user agrees;
    // false when the file is no such book or the user wants all of it.
    bool loadLibraryText(QPlainTextEdit* editor, const QString& path) const;

    // Lets the user choose a text file and loads it. The file chosen, which
    // becomes the chapter's text file; none when the user cancelled or loaded a
    // library book without its header, licence and picture markers (then the
    // chapter keeps its own file, so the chosen one is never overwritten with less).
    std::optional<QString> chooseTextFile(QPlainTextEdit* editor, const QString& path) const;
    // Lets the user choose where the audio goes; none when cancelled.
    std::optional<QString> chooseAudioFile(const QString& path) const;

private:
    Prompt& m_prompt;
};
