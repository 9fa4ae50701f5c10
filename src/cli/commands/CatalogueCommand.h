#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QTextStream;

// The voice catalogue on the command line: "voices --available" lists the
// voices it offers, and "install-voice KEY" downloads and installs one of
// them, with the catalogue given by --catalogue or else the profile's
// setting, else Piper's published list.
class CatalogueCommand final
{
    Q_DECLARE_TR_FUNCTIONS(CatalogueCommand)

public:
    struct ListOptions
    {
        QString catalogue; // empty: the configured one
        QString language; // a code ("en_US", "en-us") or a family ("en"); empty: all
        bool keysOnly = false;
        bool cachedOnly = false; // never the network: the copy kept at the last fetch
    };

    // Prints key, language, quality, size and whether it is installed, a
    // line each, tab-separated; the entries left out go to `err`.
    static int list(const ListOptions& options, QTextStream& out, QTextStream& err);
    // Downloads and installs the voice `key`, printing "download: N%" lines.
    static int install(const QString& key, const QString& catalogue, QTextStream& out, QTextStream& err);
};
