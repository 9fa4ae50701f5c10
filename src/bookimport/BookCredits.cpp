/*
 * Works out a book's title and author by ranking sources: page metadata first, then the library's
 * header lines, then the page's own title stripped of the library's wording. Catalogue-style names
 * are put into spoken order and deduplicated before they compete. Title and author are chosen
 * separately, so they may come from different sources.
 */
#include "bookimport/BookCredits.h"

#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/LibraryBoilerplate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Returns the first candidate holding more than blanks, with its whitespace collapsed, or empty
// when all are blank; the order of the list is the order of preference.
QString firstOf(std::initializer_list<QString> candidates)
{
    for (const QString& candidate : candidates) {
        if (!candidate.trimmed().isEmpty())
            return candidate.simplified();
    }
    return {};
}

} // namespace

BookCredits BookCredits::of(const ExtractedText& text, const QStringList& header)
{
    // Parsed even when a better source wins, because title and author each fall back to it on
    // their own.
    const BookCredits page = fromPageTitle(text.title);
    BookCredits credits;
    credits.title = firstOf({text.metaTitle, LibraryBoilerplate::headerField(header, u"Title"_s), page.title});
    credits.author = firstOf({personNames(text.metaCreators), personNames(text.metaAuthors),
        LibraryBoilerplate::headerField(header, u"Author"_s), page.author});
    return credits;
}

QString BookCredits::personName(const QString& catalogued)
{
    // Parenthesised asides go first, so "Smith, John (John Henry)" loses the alternative before
    // the comma split.
    static const QRegularExpression aside(u"\\([^)]*\\)"_s);
    QString name = catalogued;
    name.remove(aside);
    if (!name.contains(u','))
        return name.simplified();
    // Life dates ("1775-1817", "fl. 1660", "-1450?") say when, not who.
    static const QRegularExpression digit(u"\\d"_s);
    QStringList parts;
    for (const QString& part : name.split(u',')) {
        const QString trimmed = part.simplified();
        if (!trimmed.isEmpty() && !trimmed.contains(digit))
            parts.append(trimmed);
    }
    // With fewer than two parts left, the one part is returned, or empty when every part held a
    // digit: "Homer, -800?" keeps only "Homer".
    if (parts.size() < 2)
        return parts.value(0);
    // "Last, First[, Jr.]" -> "First Last Jr."
    QStringList spoken {parts[1], parts[0]};
    spoken += parts.mid(2);
    return spoken.join(u' ');
}

QString BookCredits::personNames(const QStringList& catalogued)
{
    QStringList names;
    for (const QString& entry : catalogued) {
        const QString name = personName(entry);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names.join(u", "_s);
}

BookCredits BookCredits::fromPageTitle(const QString& pageTitle)
{
    static const QRegularExpression prefix(
        u"^\\s*(The )?Project Gutenberg(['’]s)?\\s+(e-?book|e-?text)?\\s*(of\\s+)?"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression suffix(
        u"\\s*[|–—:-]\\s*(The )?Project Gutenberg.*$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression by(u"^(.*?)[\\s;,]*,\\s*by\\s+(.+?)[\\s.]*$"_s);
    BookCredits credits;
    QString title = pageTitle.simplified();
    const qsizetype length = title.size();
    title.remove(prefix);
    title.remove(suffix);
    // True only when the prefix or suffix matched; only then is a final full stop treated as the
    // library's and chopped, while a title of another origin keeps its own.
    const bool fromLibrary = title.size() != length;
    if (const QRegularExpressionMatch match = by.match(title); match.hasMatch()) {
        title = match.captured(1);
        credits.author = match.captured(2).simplified();
    }
    static const QRegularExpression trailing(u"[\\s;,:]+$"_s);
    title.remove(trailing);
    if (fromLibrary && title.endsWith(u'.'))
        title.chop(1);
    credits.title = title.simplified();
    return credits;
}
