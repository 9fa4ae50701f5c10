/*
 * Turns outside text into one displayable line: breaks and tabs become spaces and other control
 * characters are dropped.
 */
#include "base/DisplayText.h"

namespace {

bool isBreak(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028
        || c == 0x2029;
}

bool isControl(char16_t c)
{
    // Every break is also a control, so hasControls() sees text with breaks and clean() turns them
    // into spaces.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x2028 || c == 0x2029;
}

} // namespace

QString DisplayText::clean(QStringView text)
{
    // Text without controls is returned as it is.
    if (!hasControls(text))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isBreak(c.unicode()))
            result += u' ';
        else if (!isControl(c.unicode()))
            result += c;
    }
    return result;
}

bool DisplayText::hasControls(QStringView text)
{
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return true;
    }
    return false;
}
