#include "library/HeadingNumberRules.h"

#include "base/ProgramFiles.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const char kEnabledKey[] = "PRONUNCIATION/HeadingNumbers";

// The first line of a chapter: leading blanks (group 1), the label word
// (group 2, may be missing), the numeral. After a label the numeral may be
// followed by a full stop or colon and the chapter's name; a lone numeral
// must be the whole line.
QString patternFor(const QString& numeral)
{
    return u"^(?i)(\\s*)((?:chapter|book|part|canto|volume|act|scene)\\h+)?"_s + numeral
        + u"(?(2)(?=[.:,;]?(?:\\s|$))|(?=\\.?\\h*(?:\\r?\\n|$)))"_s;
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
    std::vector<PronunciationRule> list;
    list.reserve(kHighest);
    // Longest numerals need no ordering: each rule asks for its whole numeral
    // followed by the end of the word.
    for (int number = 1; number <= kHighest; ++number) {
        list.push_back(PronunciationRule {
            patternFor(romanNumeral(number)), u"\\1\\2"_s + QString::number(number), PronunciationRule::Kind::Regex});
    }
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
