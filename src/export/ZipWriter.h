#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <list>
#include <stop_token>

struct zip;

// Writes a ZIP archive into a file that is already there (the temporary file
// of a ToolOutputFile), in place: the archive is built in the order the
// entries were added when finish() is called. Text entries are kept in memory
// until then; file entries are read from disk only while the archive is
// written, so memory stays small whatever their size.
class ZipWriter final
{
public:
    enum class Compression { Store, Deflate };

    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    Q_DISABLE_COPY_MOVE(ZipWriter)

    bool isOpen() const { return m_archive != nullptr; }
    bool addData(const QString& name, const QByteArray& data, Compression compression);
    bool addFile(const QString& name, const QString& file, Compression compression);

    using Progress = std::function<void(double done)>;
    // Writes the archive; false when that failed or `stop` was requested
    // meanwhile (the file is then incomplete: its owner removes it).
    bool finish(const std::stop_token& stop, const Progress& progress = {});
    QString errorText() const { return m_error; }

private:
    bool added(qint64 index, Compression compression);

    zip* m_archive = nullptr;
    int m_fd = -1;
    void* m_sink = nullptr; // the file's callbacks' state
    QString m_error;
    std::list<QByteArray> m_buffers; // the text entries, alive until the archive is written
};
