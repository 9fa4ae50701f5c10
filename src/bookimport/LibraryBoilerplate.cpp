/*
 * Finds where an e-text library's own header and licence wrap a book, in extracted HTML lines or
 * in the lines of a plain text. findBounds takes first bounds from the lines marked as header or
 * footer sections, lets a start marker move the body's start later, skips the producer credit
 * lines just after the header, then cuts the body at the first end marker and a closing line
 * before it. splitPlainText uses those bounds to cut a plain text into header, body and licence.
 * headerField reads a field from header lines, and withoutIllustrationMarkers removes bracketed
 * illustration markers, keeping their captions when asked.
 */
#include "bookimport/LibraryBoilerplate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The credit lines the library puts right after its start marker.
bool isProducerCredit(const QString& line)
{
    // Matched only from the start of the line, case ignored; the trailing \b keeps "produced
    // byword" from counting.
    static const QRegularExpression credit(
        u"^\\s*(produced by|e-?text prepared by|transcribed (from|by)|this e-?(book|text) was produced by)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    return credit.match(line).hasMatch();
}

// How far after the header the library's credit lines are looked for.
constexpr int kCreditLines = 12;

// "End of Project Gutenberg's <Title>, by <Author>": the title where later
// books say "EBook".
bool isClosingLine(const QString& line)
{
    static const QRegularExpression closing(
        u"^\\s*End of (the )?Project Gutenberg(\\W?s)?\\s+\\S"_s, QRegularExpression::CaseInsensitiveOption);
    // A closing line is short, so a longer line is refused before the search.
    constexpr qsizetype kLongestLine = 400;
    return line.size() <= kLongestLine && closing.match(line).hasMatch();
}

// The result is the half-open range [bodyFrom, bodyTo) of lines. `parts` has one entry per line,
// and `physicalLines` lets a credit run on over the non-blank lines that follow it.
template <typename Line, typename TextOf>
LibraryBounds findBounds(
    const std::vector<Line>& lines, TextOf textOf, const std::vector<LibraryPart>& parts, bool physicalLines)
{
    const int count = int(lines.size());
    LibraryBounds bounds {0, count};
    bool header = false;
    // The last Header line sets bodyFrom just after it; the first Footer at or after the body's
    // start sets bodyTo. For example, parts None, Header, None, None, Footer, Footer give bodyFrom
    // 2 and bodyTo 4.
    for (int i = 0; i < count; ++i) {
        if (parts[std::size_t(i)] == LibraryPart::Header) {
            bounds.bodyFrom = i + 1;
            header = true;
        } else if (parts[std::size_t(i)] == LibraryPart::Footer && bounds.bodyTo == count && i >= bounds.bodyFrom) {
            bounds.bodyTo = i;
        }
    }
    // The start marker closes the header even where no section marks it.
    for (int i = 0; i < bounds.bodyTo; ++i) {
        if (LibraryBoilerplate::isStartMarker(textOf(lines[std::size_t(i)]))) {
            // qMax keeps a later marked header from being moved back by an earlier marker.
            bounds.bodyFrom = qMax(bounds.bodyFrom, i + 1);
            header = true;
            break;
        }
    }
    if (header) {
        // "Produced by …" right after the header is the library's credit, with
        // the lines that continue it in a plain text (a paragraph there is
        // lines up to a blank one).
        bool inCredit = false;
        // Credits are looked for only within kCreditLines of the body's start, and never past
        // bodyTo.
        const int limit = qMin(bounds.bodyTo, bounds.bodyFrom + kCreditLines);
        for (int i = bounds.bodyFrom; i < limit; ++i) {
            const QString& text = textOf(lines[std::size_t(i)]);
            // A blank line ends a credit paragraph but does not move bodyFrom, so blanks before or
            // between credits are passed over.
            if (text.trimmed().isEmpty()) {
                inCredit = false;
                continue;
            }
            // The first non-blank line that is neither a credit nor its continuation ends the
            // search.
            if (!inCredit && !isProducerCredit(text))
                break;
            // With extracted lines, each paragraph is one line, so only lines that match count; in
            // a plain text, the lines after a match are taken until a blank one.
            inCredit = physicalLines;
            bounds.bodyFrom = i + 1;
        }
    }
    // The end marker is looked for only inside the body left by the header search.
    for (int i = bounds.bodyFrom; i < bounds.bodyTo; ++i) {
        if (LibraryBoilerplate::isEndMarker(textOf(lines[std::size_t(i)]))) {
            bounds.bodyTo = i;
            // The older layout's closing line just before the marker ("End of
            // Project Gutenberg's Emma, by Jane Austen") is the library's too.
            int before = i - 1;
            // Blank lines between the closing line and the marker are skipped.
            while (before >= bounds.bodyFrom && textOf(lines[std::size_t(before)]).trimmed().isEmpty())
                --before;
            if (before >= bounds.bodyFrom && isClosingLine(textOf(lines[std::size_t(before)])))
                bounds.bodyTo = before;
            break;
        }
    }
    return bounds;
}

// Marker lines are short and start with "*" (or "End of"): most lines of a
// book are passed over without a search.
bool mayBeMarker(const QString& line)
{
    constexpr qsizetype kLongestMarker = 400;
    if (line.size() > kLongestMarker)
        return false;
    // Only the first non-blank character decides: "  *** START…" passes on to the search, "Chapter
    // I" does not.
    for (const QChar c : line) {
        if (!c.isSpace())
            return c == u'*' || c == u'E' || c == u'e';
    }
    return false;
}

} // namespace

bool LibraryBoilerplate::isStartMarker(const QString& line)
{
    static const QRegularExpression start(
        u"^\\s*\\*+\\s*START OF (THE |THIS )?PROJECT GUTENBERG"_s, QRegularExpression::CaseInsensitiveOption);
    return mayBeMarker(line) && start.match(line).hasMatch();
}

bool LibraryBoilerplate::isEndMarker(const QString& line)
{
    static const QRegularExpression end(
        u"^\\s*(\\*+\\s*END OF (THE |THIS )?PROJECT GUTENBERG|END OF (THE )?PROJECT GUTENBERG(\\W?S)? (E-?BOOK|E-?TEXT|WORK))"_s,
        QRegularExpression::CaseInsensitiveOption);
    return mayBeMarker(line) && end.match(line).hasMatch();
}

LibraryBounds LibraryBoilerplate::find(const std::vector<TextLine>& lines)
{
    std::vector<LibraryPart> parts;
    parts.reserve(lines.size());
    for (const TextLine& line : lines)
        parts.push_back(line.libraryPart);
    return findBounds(
        lines, [](const TextLine& line) -> const QString& { return line.text; }, parts, false);
}

LibraryBounds LibraryBoilerplate::find(const QStringList& lines)
{
    // The list is copied into a vector so that both overloads share findBounds. No line is marked
    // here, so only markers and credits set the bounds.
    const std::vector<QString> list(lines.begin(), lines.end());
    return findBounds(
        list, [](const QString& line) -> const QString& { return line; },
        std::vector<LibraryPart>(list.size(), LibraryPart::None), true);
}

LibraryTextParts LibraryBoilerplate::splitPlainText(const QString& text)
{
    QString unified = text;
    // "\r\n" is replaced before a lone '\r', so that a Windows line end does not become two line
    // breaks.
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    const QStringList lines = unified.split(u'\n');
    const LibraryBounds bounds = find(lines);
    LibraryTextParts parts;
    const QString body = lines.mid(bounds.bodyFrom, bounds.bodyTo - bounds.bodyFrom).join(u'\n').trimmed();
    // Markers that would leave nothing of the book are not what they seem.
    if (body.isEmpty() || (bounds.bodyFrom == 0 && bounds.bodyTo == int(lines.size()))) {
        parts.body = text;
        return parts;
    }
    parts.header = lines.mid(0, bounds.bodyFrom).join(u'\n').trimmed();
    // The header and licence are trimmed, and the body ends with one '\n'.
    parts.body = body + u'\n';
    parts.licence = lines.mid(bounds.bodyTo).join(u'\n').trimmed();
    return parts;
}

QString LibraryBoilerplate::headerField(const QStringList& headerLines, const QString& field)
{
    // The pattern is built on each call because the field varies; escape() makes the field
    // literal. For example, "Title" matches "Title: Emma" and captures "Emma".
    const QRegularExpression start(u"^\\s*"_s + QRegularExpression::escape(field) + u"\\s*:\\s*(.*)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < headerLines.size(); ++i) {
        const QRegularExpressionMatch match = start.match(headerLines[i]);
        if (!match.hasMatch())
            continue;
        QString value = match.captured(1);
        // Continuation lines start with a blank and are not empty: "Author: A" followed by "   and
        // B" gives "A and B".
        for (qsizetype j = i + 1; j < headerLines.size(); ++j) {
            const QString& next = headerLines[j];
            if (next.trimmed().isEmpty() || !next.front().isSpace())
                break;
            value += u' ' + next.trimmed();
        }
        return value.simplified();
    }
    return {};
}

QString LibraryBoilerplate::withoutIllustrationMarkers(const QString& text, bool captions, bool oneParagraphALine)
{
    static const QRegularExpression marker(
        u"\\[\\s*Illustrations?\\s*(?::\\s*([^\\]]*))?\\]"_s, QRegularExpression::CaseInsensitiveOption);
    // A cheap check first: a text without the marker comes back as it is.
    if (!text.contains(u"[Illustration"_s, Qt::CaseInsensitive))
        return text;
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = marker.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).sliced(done, match.capturedStart() - done);
        // With `captions`, the text after the colon takes the marker's place; otherwise the whole
        // marker is removed.
        if (captions)
            result += match.captured(1).simplified();
        done = match.capturedEnd();
    }
    result += QStringView(text).sliced(done);
    if (oneParagraphALine) {
        // One paragraph a line: the empty lines left by removed markers are dropped, and each line
        // is trimmed.
        QStringList lines = result.split(u'\n');
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        for (QString& line : lines)
            line = line.trimmed();
        return lines.join(u'\n');
    }
    // Three or more line breaks, with only spaces or tabs between them, become one blank line:
    // "\n\n\n" turns into "\n\n", while "\n\n" stays.
    static const QRegularExpression blankRuns(u"\\n[ \\t]*\\n([ \\t]*\\n)+"_s);
    result.replace(blankRuns, u"\n\n"_s);
    return result;
}
