/*
 * Builds a file name from a title: path and control characters become '_', empty or all-dot names
 * become underscores, and the name is cut by UTF-8 bytes to fit 255 with the suffix.
 */
#include "library/SafeFileName.h"

namespace {

constexpr qsizetype kMaxNameBytes = 255;

bool isOnlyDots(const QString& name)
{
    for (const QChar c : name) {
        if (c != u'.')
            return false;
    }
    return true;
}

// Number of UTF-16 units of `text` whose UTF-8 form fits in `budget` bytes,
// never ending between the two halves of a surrogate pair.
qsizetype fittingLength(QStringView text, qsizetype budget)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        qsizetype units = 1;
        // Other BMP units, lone surrogates among them, count as three bytes; with a budget of 5,
        // "aé€" keeps 2 units, since € would bring 3 bytes to 6.
        qsizetype width = 3;
        if (c < 0x80)
            width = 1;
        else if (c < 0x800)
            width = 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            width = 4;
            units = 2;
        }
        if (bytes + width > budget)
            break;
        bytes += width;
        i += units;
    }
    return i;
}

} // namespace

QString sanitiseFileName(const QString& title, const QString& suffix)
{
    QString name = title;
    for (QChar& c : name) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    if (name.isEmpty())
        name = QStringLiteral("_");
    else if (isOnlyDots(name))
        name.fill(u'_');

    const qsizetype budget = kMaxNameBytes - suffix.toUtf8().size();
    name.truncate(fittingLength(name, qMax<qsizetype>(budget, 1)));
    // Checked again after cutting, since a cut can leave nothing when the first character is wider
    // than the budget, or leave only dots.
    if (name.isEmpty() || isOnlyDots(name + suffix))
        name = QStringLiteral("_");
    return name + suffix;
}
