#include "library/HeadingNumberRules.h"

#include "base/ProgramFiles.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const char kEnabledKey[] = "PRONUNCIATION/HeadingNumbers";

// The first line of a chapter: leading blanks (group 1), the label word
// (group 2), the number. A labelled number may be followed by a full stop or
// colon and the chapter's name; a lone numeral must be the whole line.
const QString kLabels = u"(chapter|book|part|canto|volume|act|scene)"_s;
const QString kAfterLabelled = u"(?=[.:,;]?(?:\\s|$))"_s;

// "Chapter XII", and "CHAPTERXXVII" as some e-texts fuse them: fused, only an
// upper-case numeral counts, so that words such as "Parti" stay words.
QString labelledPattern(const QString& numeral)
{
    return u"^(?i)(\\s*)"_s + kLabels + u"(?:\\h+"_s + numeral + u"|(?-i:"_s + numeral + u"))"_s + kAfterLabelled;
}

// "Chap. XII", "Chap.XII", "Chap 12".
QString abbreviatedPattern(const QString& number)
{
    return u"^(?i)(\\s*)chap(?:\\.\\h*|\\h+)"_s + number + kAfterLabelled;
}

QString lonePattern(const QString& numeral)
{
    return u"^(?i)(\\s*)"_s + numeral + u"(?=\\.?\\h*(?:\\r?\\n|$))"_s;
}

} // namespace

QString HeadingNumberRules::romanNumeral(int number)
{
    static const std::pair<int, const char16_t*> steps[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"},
        {100, u"C"}, {90, u"XC"}, {50, u"L"}, {40, u"XL"}, {10, u"X"}, {9, u"IX"}, {5, u"V"}, {4, u"IV"}, {1, u"I"}};
    QString numeral;
    for (const auto& [value, letters] : steps) {
        while (number >= value) {
            numeral += QString::fromUtf16(letters);
            number -= value;
        }
    }
    return numeral;
}

std::vector<PronunciationRule> HeadingNumberRules::rules()
{
    using Kind = PronunciationRule::Kind;
    std::vector<PronunciationRule> list;
    list.reserve(3 * kHighest + 2);
    // Longest numerals need no ordering: each rule asks for its whole numeral
    // followed by the end of the word.
    for (int number = 1; number <= kHighest; ++number) {
        const QString numeral = romanNumeral(number);
        const QString spoken = QString::number(number);
        list.push_back({labelledPattern(numeral), u"\\1\\2 "_s + spoken, Kind::Regex});
        list.push_back({abbreviatedPattern(numeral), u"\\1Chapter "_s + spoken, Kind::Regex});
        list.push_back({lonePattern(numeral), u"\\1"_s + spoken, Kind::Regex});
    }
    // Figures fused to their label, or after the abbreviation: only the space and the word.
    list.push_back({u"^(?i)(\\s*)"_s + kLabels + u"(\\d+)"_s + kAfterLabelled, u"\\1\\2 \\3"_s, Kind::Regex});
    list.push_back({abbreviatedPattern(u"(\\d+)"_s), u"\\1Chapter \\2"_s, Kind::Regex});
    return list;
}

const PronunciationRules& HeadingNumberRules::list()
{
    static const PronunciationRules compiled = PronunciationRules::fromRules(rules(), nullptr).value().asBuiltIn();
    return compiled;
}

bool HeadingNumberRules::enabled()
{
    return openProfile()->value(QLatin1String(kEnabledKey), true).toBool();
}

bool HeadingNumberRules::setEnabled(bool on)
{
    if (on == enabled())
        return true;
    return saveProfileValue(QLatin1String(kEnabledKey), on);
}
