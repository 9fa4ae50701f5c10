#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Reads a text file in blocks that each end with a line end (or at the end of
// the file), so no line and no UTF-8 character is ever cut, and the whole
// file is never held in memory at once. One buffer is reused for every block.
class LineBlockReader final
{
public:
    explicit LineBlockReader(QIODevice& device, qsizetype blockSize = 256 * 1024);

    // The next block of whole lines, valid until the next call; false at the
    // end of the file or when reading failed.
    bool next(QByteArrayView& block);

    // True when reading failed, as opposed to reaching the end.
    bool failed() const { return m_failed; }

private:
    // Fills the buffer after its kept part; false when reading failed.
    bool fill();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_start = 0; // the unfinished line after the last block begins here
    qsizetype m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};
