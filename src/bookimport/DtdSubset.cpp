#include "bookimport/DtdSubset.h"

#include <cctype>
#include <string_view>

namespace {

// Reads the bytes a caller hands out one offset at a time.
class Cursor final
{
public:
    explicit Cursor(const std::function<int(qint64)>& byteAt)
        : m_byteAt(byteAt)
    {
    }

    int at(qint64 offset) const { return m_byteAt(offset); }
    bool atEnd(qint64 offset) const { return at(offset) < 0; }

    bool startsWith(qint64 offset, std::string_view text, bool anyCase = false) const
    {
        for (size_t i = 0; i < text.size(); ++i) {
            const int c = at(offset + qint64(i));
            if (c < 0)
                return false;
            const int want = static_cast<unsigned char>(text[i]);
            if (anyCase ? std::toupper(c) != std::toupper(want) : c != want)
                return false;
        }
        return true;
    }

    // The offset just past the next `end` from `offset`, or the end of the bytes.
    qint64 past(qint64 offset, std::string_view end) const
    {
        while (!atEnd(offset) && !startsWith(offset, end))
            ++offset;
        return atEnd(offset) ? offset : offset + qint64(end.size());
    }

private:
    const std::function<int(qint64)>& m_byteAt;
};

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// From just past "[": the offset past the closing "]", or the end of the bytes.
qint64 subsetEnd(const Cursor& bytes, qint64 offset)
{
    while (!bytes.atEnd(offset)) {
        const int c = bytes.at(offset);
        if (c == '"' || c == '\'') {
            ++offset;
            while (!bytes.atEnd(offset) && bytes.at(offset) != c)
                ++offset;
            if (!bytes.atEnd(offset))
                ++offset;
        } else if (bytes.startsWith(offset, "<!--")) {
            offset = bytes.past(offset + 4, "-->");
        } else if (bytes.startsWith(offset, "<?")) {
            offset = bytes.past(offset + 2, "?>");
        } else if (c == ']') {
            return offset + 1;
        } else {
            ++offset;
        }
    }
    return offset;
}

} // namespace

std::optional<DtdSubset::Range> DtdSubset::find(const std::function<int(qint64)>& byteAt)
{
    const Cursor bytes(byteAt);
    qint64 offset = bytes.startsWith(0, "\xEF\xBB\xBF") ? 3 : 0;
    // The prolog: blanks, the XML declaration, comments and processing instructions.
    for (;;) {
        while (isBlank(bytes.at(offset)))
            ++offset;
        if (bytes.startsWith(offset, "<?"))
            offset = bytes.past(offset + 2, "?>");
        else if (bytes.startsWith(offset, "<!--"))
            offset = bytes.past(offset + 4, "-->");
        else
            break;
    }
    if (!bytes.startsWith(offset, "<!DOCTYPE", true))
        return std::nullopt;
    // The name and the external identifier, up to the subset or the end of the declaration.
    for (offset += 9; !bytes.atEnd(offset); ++offset) {
        const int c = bytes.at(offset);
        if (c == '>')
            return std::nullopt;
        if (c == '"' || c == '\'') {
            ++offset;
            while (!bytes.atEnd(offset) && bytes.at(offset) != c)
                ++offset;
            if (bytes.atEnd(offset))
                return std::nullopt;
        } else if (c == '[') {
            return Range {offset, subsetEnd(bytes, offset + 1)};
        }
    }
    return std::nullopt;
}
