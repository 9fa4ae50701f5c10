#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The internal subset of a document's type declaration: the "[ … ]" of
// <!DOCTYPE html [ <!ENTITY …> ]>. Only the XML parser understands it; the
// HTML parser, which takes a page the XML parser refused, would read its
// declarations as the page's first words. Found in the bytes before the
// first element, quotes, comments and processing instructions respected.
class DtdSubset final
{
public:
    // The bytes [start, end) the subset takes, brackets included; `end` is
    // the end of the bytes when it never closes.
    struct Range
    {
        qint64 start = 0;
        qint64 end = 0;
    };

    // The subset of the document whose byte at an offset `byteAt` gives (-1
    // past the end); nothing when there is none.
    static std::optional<Range> find(const std::function<int(qint64)>& byteAt);
};
