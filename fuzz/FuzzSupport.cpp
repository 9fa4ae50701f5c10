#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct Process
{
    Process()
    {
        // Every program file and profile the parsers might look for goes to
        // the private folder, never the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + QStringLiteral("/data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path() + QStringLiteral("/cache")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        app = new QCoreApplication(argc, argv);
    }

    QTemporaryDir folder {QDir::tempPath() + QStringLiteral("/quillomat-fuzz-XXXXXX")};
    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QCoreApplication* app = nullptr;
};

Process& process()
{
    static Process* made = new Process; // outlives the fuzzer's exit handlers
    return *made;
}

} // namespace

QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString fuzzFolder()
{
    return process().folder.path();
}

QString fuzzFile(const QString& name, const QByteArray& bytes)
{
    const QString path = fuzzFolder() + u'/' + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the harness itself failed, not the parser
    return path;
}
