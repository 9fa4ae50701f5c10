#include "library/PronunciationRules.h"

#include "base/AtomicSave.h"
#include "base/DisplayText.h"
#include "base/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A rule may be slow on some text, never endless: past this many steps of the
// regular expression engine a match attempt fails and the rule is left out there.
const QString kMatchLimit = u"(*LIMIT_MATCH=200000)(*LIMIT_DEPTH=5000)"_s;

// Builds the expression of a whole word or phrase: no letter, digit or
// underscore may touch it on either side.
QString wordExpression(const QString& pattern)
{
    return u"(?<!\\w)"_s + QRegularExpression::escape(pattern) + u"(?!\\w)"_s;
}

// The highest group a replacement names with \1…\9 (0 when none).
int highestGroup(const QString& replacement)
{
    int highest = 0;
    for (qsizetype i = 0; i + 1 < replacement.size(); ++i) {
        if (replacement.at(i) != u'\\')
            continue;
        const QChar next = replacement.at(i + 1);
        if (next.isDigit())
            highest = std::max(highest, next.digitValue());
        ++i; // an escaped backslash or digit is one unit
    }
    return highest;
}

// The replacement with \1…\9 filled in from `match` and \\ made one backslash;
// cut short once longer than `budget` (a replacement naming a long group
// many times must not be built whole only to be refused).
QString expand(const QString& replacement, const QRegularExpressionMatch& match, qsizetype budget)
{
    QString result;
    for (qsizetype i = 0; i < replacement.size() && result.size() <= budget; ++i) {
        const QChar c = replacement.at(i);
        if (c == u'\\' && i + 1 < replacement.size()) {
            const QChar next = replacement.at(++i);
            if (next.isDigit())
                result += match.captured(next.digitValue());
            else
                result += next;
            continue;
        }
        result += c;
    }
    return result;
}

bool isWordCharacter(QChar c)
{
    // As \w with Unicode properties: letters, digits and the underscore.
    return c.isLetterOrNumber() || c == u'_';
}

// The words of `text`, case-folded, added to `words`.
void collectWords(QStringView text, QSet<QString>& words)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isWordCharacter(text.at(i));
        if (inWord && start < 0)
            start = i;
        else if (!inWord && start >= 0) {
            words.insert(text.sliced(start, i - start).toString().toCaseFolded());
            start = -1;
        }
    }
}

// The word a whole-word pattern starts with, case-folded; empty when it does
// not start with a word character.
QString firstWord(const QString& pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && isWordCharacter(pattern.at(end)))
        ++end;
    return pattern.left(end).toCaseFolded();
}

// A rule file may come from anyone: its patterns are shown without control characters.
QString ruleName(const PronunciationRule& rule)
{
    return u"\u201C"_s + DisplayText::clean(rule.pattern) + u"\u201D"_s;
}

// The rule file of the first `count` rules.
QByteArray tsvOf(const std::vector<PronunciationRule>& rules, size_t count)
{
    QByteArray data = "# pattern\treplacement\tkind (word, word-case or regex)\n";
    for (size_t i = 0; i < count; ++i) {
        const PronunciationRule& rule = rules[i];
        data += (rule.pattern + u'\t' + rule.replacement + u'\t' + PronunciationRule::kindName(rule.kind)).toUtf8();
        data += '\n';
    }
    return data;
}

} // namespace

QString PronunciationRule::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Word:
        return u"word"_s;
    case Kind::WordCaseSensitive:
        return u"word-case"_s;
    case Kind::Regex:
        return u"regex"_s;
    }
    return u"word"_s;
}

std::optional<PronunciationRule::Kind> PronunciationRule::kindFromName(const QString& name)
{
    for (const Kind kind : {Kind::Word, Kind::WordCaseSensitive, Kind::Regex}) {
        if (kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QString PronunciationRules::problemWith(const PronunciationRule& rule)
{
    if (rule.pattern.isEmpty())
        return tr("The pattern is empty.");
    if (rule.kind != PronunciationRule::Kind::Regex)
        return {};
    return expressionProblem(rule, QRegularExpression(rule.pattern, QRegularExpression::UseUnicodePropertiesOption), 0);
}

QString PronunciationRules::expressionProblem(
    const PronunciationRule& rule, const QRegularExpression& expression, qsizetype prefixLength)
{
    if (!expression.isValid()) {
        return tr("The regular expression is not valid: %1 at position %2.")
            .arg(expression.errorString())
            .arg(expression.patternErrorOffset() - prefixLength);
    }
    if (expression.match(QString()).hasMatch())
        return tr("The pattern matches an empty text.");
    const int group = highestGroup(rule.replacement);
    if (group > expression.captureCount())
        return tr("The replacement uses group \\%1, which the pattern does not have.").arg(group);
    return {};
}

std::optional<PronunciationRules> PronunciationRules::fromRules(std::vector<PronunciationRule> rules, QString* error)
{
    return compile(std::move(rules), {}, error);
}

std::optional<PronunciationRules> PronunciationRules::compile(
    std::vector<PronunciationRule> rules, const std::vector<qsizetype>& lines, QString* error)
{
    PronunciationRules list;
    list.m_compiled.reserve(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        const PronunciationRule& rule = rules[i];
        Compiled compiled;
        QString problem = rule.pattern.isEmpty() ? tr("The pattern is empty.") : QString();
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        switch (rule.kind) {
        case PronunciationRule::Kind::Word:
            options |= QRegularExpression::CaseInsensitiveOption;
            compiled.expression.setPattern(kMatchLimit + wordExpression(rule.pattern));
            break;
        case PronunciationRule::Kind::WordCaseSensitive:
            compiled.expression.setPattern(kMatchLimit + wordExpression(rule.pattern));
            break;
        case PronunciationRule::Kind::Regex:
            compiled.expression.setPattern(kMatchLimit + rule.pattern);
            compiled.groups = highestGroup(rule.replacement) > 0 || rule.replacement.contains(u'\\');
            break;
        }
        compiled.expression.setPatternOptions(options);
        // A regular expression is checked in the very form it is used in, so
        // it is compiled once; a whole-word rule is compiled on first use:
        // most rules of a long list never meet their word.
        if (problem.isEmpty() && rule.kind == PronunciationRule::Kind::Regex)
            problem = expressionProblem(rule, compiled.expression, kMatchLimit.size());
        if (!problem.isEmpty()) {
            if (error) {
                *error = lines.empty()
                    ? tr("Pronunciation rule %1 (number %2): %3").arg(ruleName(rule)).arg(i + 1).arg(problem)
                    : tr("Pronunciation rule %1 on line %2: %3").arg(ruleName(rule)).arg(lines[i] + 1).arg(problem);
            }
            return std::nullopt;
        }
        if (rule.kind != PronunciationRule::Kind::Regex)
            compiled.firstWord = firstWord(rule.pattern);
        compiled.replacement = rule.replacement;
        if (!lines.empty())
            compiled.line = lines[i] + 1;
        list.m_compiled.push_back(std::move(compiled));
    }
    list.m_rules = std::move(rules);
    return list;
}

std::optional<PronunciationRules> PronunciationRules::fromTsv(
    const QByteArray& data, QString* error, const QString& source)
{
    std::vector<PronunciationRule> rules;
    std::vector<qsizetype> lineOfRule;
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        PronunciationRule rule;
        rule.pattern = fields.at(0);
        rule.replacement = fields.value(1);
        const QString kind = fields.value(2).trimmed();
        const std::optional<PronunciationRule::Kind> parsed
            = kind.isEmpty() ? PronunciationRule::Kind::Word : PronunciationRule::kindFromName(kind);
        QString problem;
        if (fields.size() > 3)
            problem = tr("The line has more than three fields.");
        else if (!parsed)
            problem = tr("Unknown kind \u201C%1\u201D (use word, word-case or regex).").arg(DisplayText::clean(kind));
        if (!problem.isEmpty()) {
            // A bad rule on an earlier line is the one to name.
            if (error && compile(std::move(rules), lineOfRule, error))
                *error = tr("Pronunciation rule %1 on line %2: %3").arg(ruleName(rule)).arg(i + 1).arg(problem);
            return std::nullopt;
        }
        rule.kind = *parsed;
        rules.push_back(rule);
        lineOfRule.push_back(i);
    }
    std::optional<PronunciationRules> list = compile(std::move(rules), lineOfRule, error);
    if (list) {
        for (Compiled& compiled : list->m_compiled)
            compiled.source = source;
    }
    return list;
}

std::optional<PronunciationRules> PronunciationRules::load(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return PronunciationRules();
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxFileBytes, &reason);
    if (!bytes) {
        if (error)
            *error = tr("The pronunciation rules could not be read: %1").arg(reason);
        return std::nullopt;
    }
    QString problem;
    std::optional<PronunciationRules> rules = fromTsv(*bytes, &problem, path);
    if (!rules && error)
        *error = path + u": "_s + problem;
    return rules;
}

QByteArray PronunciationRules::toTsv() const
{
    return tsvOf(m_rules, m_rules.size());
}

QByteArray PronunciationRules::fingerprint() const
{
    return fingerprintOf(m_rules.size());
}

QByteArray PronunciationRules::fingerprintOf(size_t count) const
{
    if (count == 0)
        return {};
    return QCryptographicHash::hash(tsvOf(m_rules, count), QCryptographicHash::Sha256).toHex();
}

QByteArray PronunciationRules::fingerprintFor(const QString& text) const
{
    if (m_builtIn == 0)
        return fingerprint();
    // Without the built-in rules' effect the fingerprint is the user's rules'
    // alone, as audio made before they existed recorded it.
    const size_t own = m_rules.size() - m_builtIn;
    // Text the rules cannot say is not spoken at all: whatever it is recorded
    // with, it never matches audio.
    const std::optional<SpokenText> said = applyRange(text, 0, own, nullptr);
    if (!said)
        return fingerprint();
    const std::optional<SpokenText> built = applyRange(said->text(), own, m_rules.size(), nullptr);
    if (!built || built->text() != said->text())
        return fingerprint();
    return fingerprintOf(own);
}

bool PronunciationRules::save(const QString& path, QString* error) const
{
    return saveFileAtomically(path, toTsv(), error);
}

PronunciationRules PronunciationRules::followedBy(const PronunciationRules& later) const
{
    PronunciationRules joined = *this;
    joined.m_rules.insert(joined.m_rules.end(), later.m_rules.begin(), later.m_rules.end());
    joined.m_compiled.insert(joined.m_compiled.end(), later.m_compiled.begin(), later.m_compiled.end());
    // Built-in rules followed by others count as the user's: always.
    if (!later.isEmpty())
        joined.m_builtIn = later.m_builtIn;
    return joined;
}

PronunciationRules PronunciationRules::asBuiltIn() const
{
    PronunciationRules marked = *this;
    marked.m_builtIn = m_rules.size();
    return marked;
}

PronunciationRules PronunciationRules::withBuiltInTail(const std::vector<PronunciationRule>& builtIn) const
{
    PronunciationRules marked = *this;
    const size_t count = builtIn.size();
    if (count > 0 && count <= m_rules.size()
        && std::equal(builtIn.begin(), builtIn.end(), m_rules.end() - qsizetype(count)))
        marked.m_builtIn = count;
    return marked;
}

std::optional<SpokenText> PronunciationRules::apply(const QString& text, QString* error) const
{
    return applyRange(text, 0, m_compiled.size(), error);
}

QString PronunciationRules::growthProblem(size_t index, qsizetype length) const
{
    const Compiled& rule = m_compiled[index];
    const QString name = ruleName(m_rules[index]);
    const QString limit = QString::number(kGrowthFactor * length + kGrowthMargin);
    QString where;
    if (rule.line > 0 && !rule.source.isEmpty())
        where = tr("Pronunciation rule %1 on line %2 of %3").arg(name).arg(rule.line).arg(rule.source);
    else if (rule.line > 0)
        where = tr("Pronunciation rule %1 on line %2").arg(name).arg(rule.line);
    else
        where = tr("Pronunciation rule %1 (number %2)").arg(name).arg(index + 1);
    return tr("%1 makes the text too long to speak: the rules may make a text of %2 characters at most %3 "
              "characters long (%4 times as long and %5 more). Nothing was spoken; change the rule.")
        .arg(where)
        .arg(length)
        .arg(limit)
        .arg(kGrowthFactor)
        .arg(kGrowthMargin);
}

std::optional<SpokenText> PronunciationRules::applyRange(
    const QString& text, size_t first, size_t last, QString* error) const
{
    SpokenText spoken(text);
    if (first == last)
        return spoken;
    // Checked as each replacement is found, before the new text is built:
    // a rule never makes more than the bound, whatever the rules before it did.
    const qsizetype limit = kGrowthFactor * text.size() + kGrowthMargin;
    // Most rules of a long list name words the text does not hold: those are
    // skipped without a search. Words that replacements bring in are added;
    // words they take away stay, which can only cost a search.
    QSet<QString> words;
    collectWords(text, words);
    // Checking the whole text for broken UTF-16 once, not once per rule, keeps
    // a long list of rules from costing a pass over the text each. Text that
    // is broken is left to each search's own check, as before.
    bool checked = text.isValidUtf16();
    for (size_t i = first; i < last; ++i) {
        const Compiled& rule = m_compiled[i];
        if (!rule.firstWord.isEmpty() && !words.contains(rule.firstWord))
            continue;
        const QString& current = spoken.text();
        qsizetype grown = current.size();
        std::vector<SpokenText::Replacement> replacements;
        QRegularExpressionMatchIterator matches
            = rule.expression.globalMatch(current, 0, QRegularExpression::NormalMatch,
                checked ? QRegularExpression::DontCheckSubjectStringMatchOption : QRegularExpression::NoMatchOption);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (match.capturedLength() == 0)
                continue;
            const qint32 start = qint32(match.capturedStart());
            const qint32 end = qint32(match.capturedEnd());
            QString replacement
                = rule.groups ? expand(rule.replacement, match, limit - grown + (end - start)) : rule.replacement;
            // "Dr." closing a paragraph also closes its sentence: keep the full stop.
            if (m_rules[i].kind != PronunciationRule::Kind::Regex && current.at(end - 1) == u'.'
                && !replacement.endsWith(u'.')
                && (end == current.size() || current.at(end) == u'\n' || current.at(end) == u'\r'))
                replacement += u'.';
            grown += replacement.size() - (end - start);
            if (grown > limit) {
                if (error)
                    *error = growthProblem(i, text.size());
                return std::nullopt;
            }
            collectWords(replacement, words);
            replacements.push_back({start, end, replacement});
        }
        if (!replacements.empty()) {
            spoken = spoken.replaced(replacements);
            checked = spoken.text().isValidUtf16();
        }
    }
    return spoken;
}
