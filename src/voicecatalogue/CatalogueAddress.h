#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

// Where the voice catalogue is: an http(s) address or a local file, and the
// folder its voices' files are found in. The catalogue's paths are outside
// input; resolve() keeps each inside that folder.
class CatalogueAddress final
{
    Q_DECLARE_TR_FUNCTIONS(CatalogueAddress)

public:
    // Piper's published list at a tagged release, so that a later change of
    // the list cannot change what a given version of the program installs.
    static QString defaultAddress();
    // The address set as CATALOGUE in section [VOICES] of the profile, else the default.
    static QString configured();
    // The address `text` stands for: an http:// or https:// URL, a file: URL,
    // a local file, or a local folder (its voices.json). Invalid with `error`
    // filled for anything else.
    static QUrl fromText(const QString& text, QString* error);
    // The folder the catalogue at `address` lies in (ends with '/').
    static QUrl folderOf(const QUrl& address);
    // The URL of `path` (as a catalogue entry gives it) inside `folder`, or an
    // invalid URL with `error` filled when it would leave the folder: ".."
    // parts, an absolute path, another scheme, host or port, a query.
    static QUrl resolve(const QUrl& folder, const QString& path, QString* error);
    // The address as the user may see it (no password).
    static QString shown(const QUrl& address);
};
