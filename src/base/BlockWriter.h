#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

class QIODevice;

// Builds a file's bytes, writing values straight in as UTF-8. With a device,
// the bytes go out to it a block at a time through one reused buffer, so a
// large file is never held in memory; without one they collect in memory.
class BlockWriter final
{
    Q_DISABLE_COPY_MOVE(BlockWriter)

public:
    // Collects everything in memory, `expected` bytes reserved.
    explicit BlockWriter(qsizetype expected);
    // Writes to `device` in blocks of about `blockSize` bytes.
    BlockWriter(QIODevice& device, qsizetype blockSize = 256 * 1024);
    ~BlockWriter() = default;

    void append(QByteArrayView bytes);
    void appendUtf8(QStringView text);

    // Writes what is left to the device; false when any write failed.
    bool finish();

    // Everything collected in memory.
    QByteArray take();

private:
    void reserve(qsizetype more);
    void flush();

    QIODevice* m_device = nullptr;
    QByteArray m_bytes;
    qsizetype m_used = 0;
    bool m_failed = false;
    QStringEncoder m_encoder {QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
