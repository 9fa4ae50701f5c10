#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Runs the user's text editor on a chapter's text file and reports when the
// editor is closed. Meanwhile the program's windows keep painting but take no
// input: a small notice, modal to the whole application, says what it waits for.
//
// The program comes from the profile setting TEXT_EDITOR in section "TOOLS";
// without one, the first of the usual desktop text editors found on PATH. It
// gets an argument vector, never a shell.
//
// An editor is started once; it deletes itself after `finished`. It has no
// parent, so a closing window never kills the user's editor with unsaved work.
class ExternalEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalEditor)

public:
    enum class Outcome { Closed, NotStarted };

    // `window` owns the notice.
    explicit ExternalEditor(QWidget* window);
    ~ExternalEditor() override;

    // The editor program to run: the setting, or the first known editor on
    // PATH; empty when there is none.
    static QString editorProgram();

    // Arguments for `program` editing `file`. Editors that would hand the file
    // to an instance already running and end at once get the option that makes
    // the started process last until the file is closed.
    static QStringList arguments(const QString& program, const QString& file);

    // Starts the editor on `file`. `finished` follows once the editor has
    // ended, or before this returns when it could not be started.
    void start(const QString& file);

    // The program started.
    QString program() const { return m_program; }

signals:
    void finished(ExternalEditor::Outcome outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end(Outcome outcome);

    QPointer<QWidget> m_window;
    QPointer<QDialog> m_notice;
    QProcess* m_process = nullptr;
    QString m_program;
    bool m_ended = false;
};
