/*
 * Fills one byte buffer; with a device it writes the buffer out each time it fills up, and without
 * one it only grows until take() hands the bytes over.
 */
#include "base/BlockWriter.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

BlockWriter::BlockWriter(qsizetype expected)
{
    m_bytes.resize(expected);
}

BlockWriter::BlockWriter(QIODevice& device, qsizetype blockSize)
    : m_device(&device)
{
    m_bytes.resize(blockSize);
}

void BlockWriter::append(QByteArrayView bytes)
{
    reserve(bytes.size());
    std::memcpy(m_bytes.data() + m_used, bytes.data(), std::size_t(bytes.size()));
    m_used += bytes.size();
}

void BlockWriter::appendUtf8(QStringView text)
{
    // Reserves the encoder's worst case for the text, so it never writes past the buffer.
    reserve(m_encoder.requiredSpace(text.size()));
    char* end = m_encoder.appendToBuffer(m_bytes.data() + m_used, text);
    m_used = end - m_bytes.data();
}

bool BlockWriter::finish()
{
    flush();
    return !m_failed;
}

QByteArray BlockWriter::take()
{
    m_bytes.truncate(m_used);
    m_used = 0;
    return std::move(m_bytes);
}

void BlockWriter::reserve(qsizetype more)
{
    if (m_used + more <= m_bytes.size())
        return;
    if (m_device) {
        flush();
        // After the flush the buffer is empty; only a piece larger than the whole buffer makes it
        // grow.
        if (more <= m_bytes.size())
            return;
    }
    // For example, with 262144 bytes and a 1000000-byte piece, max(524288, 1000000) gives 1000000.
    m_bytes.resize(std::max(m_bytes.size() * 2, m_used + more));
}

void BlockWriter::flush()
{
    if (!m_device || m_used == 0)
        return;
    // After a failed write nothing more is written, but the caller finds out at Finish.
    if (!m_failed && m_device->write(m_bytes.constData(), m_used) != m_used)
        m_failed = true;
    m_used = 0;
}
