/*
 * Decodes UTF-8, falls back to Latin-1 on invalid bytes, and drops one leading byte-order mark
 * character.
 */
#include "library/TextLines.h"

#include <QStringDecoder>

QString DecodeTextFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}
