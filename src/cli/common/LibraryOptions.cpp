/*
 * Builds the --library and --conf options, each taking a file. addTo puts them on a parser, and
 * after parsing paths reads them back as DocumentPaths, empty for an option not given.
 */
#include "cli/common/LibraryOptions.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

LibraryOptions::LibraryOptions()
    : m_library(u"library"_s, tr("The library data file."), u"file"_s)
    , m_conf(u"conf"_s, tr("The configuration file."), u"file"_s)
{
}

void LibraryOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({m_library, m_conf});
}

DocumentPaths LibraryOptions::paths(const QCommandLineParser& parser) const
{
    return DocumentPaths {parser.value(m_library), parser.value(m_conf)};
}
