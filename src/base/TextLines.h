#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's own text files are UTF-8. Files written by older tools may
// hold other single-byte text: such a file is read as Latin-1, so no byte is
// lost or turned into a replacement character.

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(QByteArrayView bytes);

// Decodes a whole text file (UTF-8, else Latin-1), without a byte order mark.
QString decodeTextFile(const QByteArray& bytes);

// Decodes one piece of a file whose encoding was decided with IsValidUtf8.
inline QString decodePiece(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Walks the lines of a text, accepting LF and CR LF line ends alike. `view`
// is QStringView or QByteArrayView.
template <typename View> class LineCursor final
{
public:
    explicit LineCursor(View text)
        : m_rest(text)
    {
    }

    // The next line without its line end; false at the end of the text.
    bool next(View& line)
    {
        if (m_done)
            return false;
        const qsizetype end = m_rest.indexOf(u'\n');
        if (end < 0) {
            line = m_rest;
            m_done = true;
            if (line.isEmpty())
                return false;
        } else {
            line = m_rest.first(end);
            m_rest = m_rest.sliced(end + 1);
        }
        if (line.endsWith(u'\r'))
            line.chop(1);
        return true;
    }

private:
    View m_rest;
    bool m_done = false;
};
