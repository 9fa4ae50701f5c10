#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Installs neural voices into the voices folder and removes them. A voice
// comes as a folder or as a downloaded .tar.bz2, .tar.gz, .tar.xz or .zip of
// one. It is unpacked or copied beside the voices, checked there (the model
// reads, its tokens fit, and the runtime loads it and speaks with it, in a
// process of its own, since the runtime ends its process on a broken model),
// and only then moved into place under its folder's name: a voice that fails
// leaves nothing behind.
class VoiceInstaller final
{
    Q_DECLARE_TR_FUNCTIONS(VoiceInstaller)

public:
    // `checker` is the program that checks a voice folder in a process of its
    // own (`quillomat-cli probe-voice FOLDER`); empty means the one beside the
    // running program.
    explicit VoiceInstaller(QString checker = {});

    // The installed voice's folder name, or empty with `error` filled. Only
    // what a voice needs is taken (VoiceArchive); the names of the files left
    // out go to `skipped`.
    QString install(const QString& source, QString* error, QStringList* skipped = nullptr) const;
    // Removes the installed voice `id` (its folder name). When any of it
    // cannot be removed the voice stays installed and listed, and false
    // says so; removing it again retries.
    bool remove(const QString& id, QString* error) const;

private:
    // Checks the voice in `folder` in a process of its own, which loads the
    // model `loads` times.
    bool check(const QString& folder, int loads, QString* error) const;

    QString m_checker;
};
