/*
 * Redirects XDG config, data, cache and runtime variables to subfolders of its temporary root. The
 * old values are read in the initializer list before anything changes, and the destructor puts
 * them back.
 */
#include "support/TempXdg.h"

#include <QDir>
#include <QFile>

TempXdg::TempXdg()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldCache(qgetenv("XDG_CACHE_HOME"))
    , m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    for (const QString& folder : {configHome(), dataHome(), cacheHome(), runtimeDir()})
        QDir().mkpath(folder);
    // The runtime folder must be owner-only (0700) under the XDG base directory rules.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
}

TempXdg::~TempXdg()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CACHE_HOME", m_oldCache);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}
