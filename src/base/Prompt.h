#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one way the non-UI layers talk to the user: messages, questions and file
// choosers. The desktop program answers with real dialogs; tests answer and
// record every prompt.

enum class PromptIcon { None, Information, Warning, Error, Question };

// The answer to "save the changes?" when leaving something edited.
enum class SaveChoice { Save, Discard, Cancel };

struct FileDialogRequest
{
    QString title;
    QString initialPath; // folder, or folder + file name
    QString filter; // e.g. "Text Files (*.txt);;All Files (*)"
    QString defaultSuffix; // without the dot
};

// The two delete-files dialogs: the files of one chapter (both paths shown),
// or all the text and audio files of a book (no paths shown).
struct DeleteFilesRequest
{
    enum class Scope { Chapter, Book };
    Scope scope = Scope::Chapter;
    QString textFile; // the chapter's text file (Chapter only)
    QString audioFile; // the chapter's audio file (Chapter only)
};

// The user's ticks in a delete-files dialog confirmed with OK.
struct DeleteFilesChoice
{
    bool deleteText = false;
    bool deleteAudio = false;

    friend bool operator==(const DeleteFilesChoice&, const DeleteFilesChoice&) = default;
};

class Prompt
{
public:
    virtual ~Prompt() = default;

    // Shows `text` with an OK button and waits until it is closed.
    virtual void message(const QString& text, const QString& caption = {}, PromptIcon icon = PromptIcon::Information)
        = 0;

    // Asks a yes/no question; true for yes.
    virtual bool question(const QString& text, const QString& caption = {}, PromptIcon icon = PromptIcon::Question) = 0;

    // Asks whether to save changes before leaving: Save, Discard or Cancel (stay).
    virtual SaveChoice askSaveChanges(const QString& text, const QString& caption = {}) = 0;

    // File choosers; nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;

    // Asks for a folder and returns at once: the chooser stays up without a
    // loop of its own, and `chosen` is called with the folder the user picks
    // (never on Cancel), as long as `context` is alive.
    virtual void chooseFolder(const QString& title, const QString& initialFolder, QObject* context,
        std::function<void(const QString&)> chosen)
        = 0;

    // Opens a file or address with the desktop's program for it; false when nothing could open it.
    virtual bool openWithDesktop(const QString& pathOrUrl) = 0;

    // Asks which of the files to delete (both boxes start unticked); nullopt when cancelled.
    virtual std::optional<DeleteFilesChoice> askDeleteFiles(const DeleteFilesRequest& request) = 0;

protected:
    Prompt() = default;
    Prompt(const Prompt&) = default;
    Prompt& operator=(const Prompt&) = default;
};
