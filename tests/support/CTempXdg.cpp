/*
 * Points XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR at its own folders for the object's
 * life. It saves the old values first and puts them back on destruction.
 */
#include "support/CTempXdg.h"

#include <QDir>
#include <QFile>

CTempXdg::CTempXdg()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    for (const QString& folder : {ConfigHome(), DataHome(), RuntimeDir()})
        QDir().mkpath(folder);
    // Owner-only access, as the XDG base directory rules ask of a runtime dir.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeDir()));
}

CTempXdg::~CTempXdg()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}
