#pragma once

#include "library/Document.h"

#include <QCommandLineOption>
#include <QCoreApplication>

class QCommandLineParser;

// The "--library FILE" and "--conf FILE" pair that every command opening the
// library takes: where the data file and the configuration file are, each
// falling back to the profile's when not given.
class LibraryOptions final
{
    Q_DECLARE_TR_FUNCTIONS(LibraryOptions)

public:
    LibraryOptions();

    // Adds both options to `parser`.
    void addTo(QCommandLineParser& parser) const;

    // The paths given on the parsed command line (empty: the profile's).
    DocumentPaths paths(const QCommandLineParser& parser) const;

private:
    QCommandLineOption m_library;
    QCommandLineOption m_conf;
};
