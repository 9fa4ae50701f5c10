#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at folders inside a
// fresh temporary folder for its lifetime, and restores them afterwards.
class TempXdg final
{
    Q_DISABLE_COPY_MOVE(TempXdg)

public:
    TempXdg();
    ~TempXdg();

    QString root() const { return m_root.path(); }
    QString configHome() const { return m_root.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_root.path() + QStringLiteral("/data"); }
    QString cacheHome() const { return m_root.path() + QStringLiteral("/cache"); }
    QString runtimeDir() const { return m_root.path() + QStringLiteral("/runtime"); }

private:
    QTemporaryDir m_root;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
    QByteArray m_oldCache;
    QByteArray m_oldRuntime;
};
