/*
 * Gathers bytes in one buffer. Without a device, take() hands the bytes over whole. With a device,
 * the bytes are written out whenever the buffer would overflow and at finish(). m_used counts the
 * filled bytes, and m_failed records the first short write.
 */
#include "library/CBlockWriter.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

CBlockWriter::CBlockWriter(qsizetype expected)
{
    // The buffer is sized up front but counts as empty, since m_used stays 0.
    m_bytes.resize(expected);
}

CBlockWriter::CBlockWriter(QIODevice& device, qsizetype blockSize)
    : m_device(&device)
{
    m_bytes.resize(blockSize);
}

void CBlockWriter::append(QByteArrayView bytes)
{
    reserve(bytes.size());
    std::memcpy(m_bytes.data() + m_used, bytes.data(), std::size_t(bytes.size()));
    m_used += bytes.size();
}

void CBlockWriter::appendUtf8(QStringView text)
{
    // Room for the encoder's worst case is reserved, then m_used is set from where the encoder
    // actually stopped, so the unused reserve stays free.
    reserve(m_encoder.requiredSpace(text.size()));
    char* end = m_encoder.appendToBuffer(m_bytes.data() + m_used, text);
    m_used = end - m_bytes.data();
}

bool CBlockWriter::finish()
{
    flush();
    return !m_failed;
}

QByteArray CBlockWriter::take()
{
    m_bytes.truncate(m_used);
    m_used = 0;
    return std::move(m_bytes);
}

void CBlockWriter::reserve(qsizetype more)
{
    if (m_used + more <= m_bytes.size())
        return;
    if (m_device) {
        flush();
        // With a device the filled bytes go out first; only a piece larger than the whole buffer
        // then makes it grow.
        if (more <= m_bytes.size())
            return;
    }
    // Doubling keeps repeated growth cheap: a 100-byte buffer with 90 used and 30 more grows to
    // 200.
    m_bytes.resize(std::max(m_bytes.size() * 2, m_used + more));
}

void CBlockWriter::flush()
{
    if (!m_device || m_used == 0)
        return;
    // After a failed write nothing more is written, but the caller finds out at Finish.
    if (!m_failed && m_device->write(m_bytes.constData(), m_used) != m_used)
        m_failed = true;
    // The count is reset even after a failure, so later appends reuse the buffer and their bytes
    // are dropped.
    m_used = 0;
}
