/*
 * Checks bytes for well-formed UTF-8, and decodes a text file's bytes after dropping a leading
 * UTF-8 byte order mark.
 */
#include "base/TextLines.h"

#include <cstring>

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time, the common case.
        if (end - p >= 8) {
            quint64 chunk;
            std::memcpy(&chunk, p, 8);
            // Each ASCII byte has its top bit clear, so the mask gives zero only when all eight
            // bytes are ASCII.
            if ((chunk & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        // The lead byte decides how many continuation bytes follow and the smallest code allowed
        // for that length; a stray continuation byte (10xxxxxx) or a byte from F8 up falls to the
        // else and fails.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // The lead and its followers need extra + 1 bytes: E2 with only one byte after it gives
        // end - p = 2, not more than 2, and fails.
        if (end - p <= extra)
            return false;
        // Each follower adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, while C0 80 gives 0,
        // below 0x80, and is refused as overlong.
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

QString decodeTextFile(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return decodePiece(view, isValidUtf8(view));
}
