#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// Runs the user's text editor on a chapter's text file and waits until the
// editor is closed. Meanwhile the program's windows keep painting but take no
// input: a small notice, modal to the whole application, says what it waits for.
//
// The program comes from the profile setting TEXT_EDITOR in section "TOOLS";
// without one, the first of the usual desktop text editors found on PATH. It
// gets an argument vector, never a shell.
class ExternalEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalEditor)

public:
    enum class Outcome { Closed, NotStarted };

    explicit ExternalEditor(QWidget* window);
    ~ExternalEditor() override;

    // The editor program to run: the setting, or the first known editor on
    // PATH; empty when there is none.
    static QString editorProgram();

    // Arguments for `program` editing `file`. Editors that would hand the file
    // to an instance already running and end at once get the option that makes
    // the started process last until the file is closed.
    static QStringList arguments(const QString& program, const QString& file);

    // Starts the editor on `file` and returns when it has ended.
    Outcome run(const QString& file);

    // The program of the last Run.
    QString program() const { return m_program; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QString m_program;
};
