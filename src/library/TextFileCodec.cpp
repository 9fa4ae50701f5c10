/*
 * Decodes a text file's bytes by byte-order mark, then by UTF-8 validity, else through a per-byte
 * Windows-1252 table, and encodes text as UTF-8 with CR LF line ends.
 */
#include "library/TextFileCodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 in 0x80..0x9F; unassigned bytes keep their
// Latin-1 value.
constexpr std::array<char16_t, 32> kCp1252High {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value < 0xA0) ? QChar(kCp1252High[value - 0x80]) : QChar(char16_t(value));
    }
    return text;
}

} // namespace

QString decodeEditorText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // 0xFF as the first byte means little-endian; the two mark bytes are sliced off before
        // decoding.
        const bool little = bytes.at(0) == '\xFF';
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    // Stateless, so hasError() covers the whole buffer after one decode.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QByteArray encodeEditorText(const QString& text)
{
    QString normalised = text;
    // CR LF becomes LF before lone CRs do, or each CR LF would end two lines; then every LF
    // becomes CR LF.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QChar(u'\r'), QChar(u'\n'));
    normalised.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    return normalised.toUtf8();
}
