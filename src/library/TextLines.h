#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Decodes one of the program's own text files: UTF-8, or Latin-1 when the
// bytes are not valid UTF-8 (files written by older tools), so no byte is lost.
QString DecodeTextFile(const QByteArray& bytes);

// Walks the lines of a text, accepting LF and CR LF line ends alike.
class CLineCursor final
{
public:
    explicit CLineCursor(QStringView text)
        : m_rest(text)
    {
    }

    // The next line without its line end; false at the end of the text.
    bool Next(QStringView& line)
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
    QStringView m_rest;
    bool m_done = false;
};
