#include "base/LineBlockReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

LineBlockReader::LineBlockReader(QIODevice& device, qsizetype blockSize)
    : m_device(device)
{
    m_buffer.resize(std::max<qsizetype>(blockSize, 16));
}

bool LineBlockReader::next(QByteArrayView& block)
{
    if (m_failed)
        return false;
    // The unfinished line moves to the front and the rest of the buffer is refilled.
    const qsizetype kept = m_end - m_start;
    std::memmove(m_buffer.data(), m_buffer.constData() + m_start, std::size_t(kept));
    m_start = 0;
    m_end = kept;
    qsizetype searched = kept; // the kept part holds no line end
    for (;;) {
        if (!fill())
            return false;
        const QByteArrayView fresh(m_buffer.constData() + searched, m_end - searched);
        const qsizetype lastBreak = fresh.lastIndexOf('\n');
        if (lastBreak >= 0) {
            m_start = searched + lastBreak + 1;
            block = QByteArrayView(m_buffer.constData(), m_start);
            return true;
        }
        if (m_atEnd) {
            m_start = m_end;
            block = QByteArrayView(m_buffer.constData(), m_end);
            return !block.isEmpty();
        }
        // One line longer than the buffer: make room for more of it.
        searched = m_end;
        m_buffer.resize(m_buffer.size() * 2);
    }
}

bool LineBlockReader::fill()
{
    while (!m_atEnd && m_end < m_buffer.size()) {
        const qint64 got = m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got < 0) {
            m_failed = true;
            return false;
        }
        if (got == 0)
            m_atEnd = true;
        m_end += qsizetype(got);
    }
    return true;
}
