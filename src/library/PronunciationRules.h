#pragma once

#include "library/SpokenText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

// One pronunciation rule: what to find and what to say instead. The
// replacement is text to speak, or espeak-ng phonemes written [[…]].
struct PronunciationRule
{
    enum class Kind {
        Word, // a whole word or phrase, any case
        WordCaseSensitive, // a whole word or phrase, this case only
        Regex, // a regular expression; the replacement may use \1…\9
    };

    QString pattern;
    QString replacement;
    Kind kind = Kind::Word;

    // The kind as written in a rule file: "word", "word-case" or "regex".
    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString& name);

    friend bool operator==(const PronunciationRule&, const PronunciationRule&) = default;
};

// An ordered list of pronunciation rules, read from and written to the rule
// file format: UTF-8, one rule a line, pattern TAB replacement TAB kind, lines
// starting with # are comments. Applying the list gives the text to speak
// together with the map back to the text on screen.
class PronunciationRules final
{
    Q_DECLARE_TR_FUNCTIONS(PronunciationRules)

public:
    // The largest rule file read: far more rules than anyone writes.
    static constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
    // How far the rules may grow a text: to this many times its length and
    // kGrowthMargin characters more. Rules that feed on their own output
    // (each doubling what the one before left) would otherwise take all memory.
    static constexpr qsizetype kGrowthFactor = 4;
    static constexpr qsizetype kGrowthMargin = 4096;

    PronunciationRules() = default;

    // Checks and compiles `rules`; on a bad rule returns nothing and fills
    // `error` with a message naming it.
    static std::optional<PronunciationRules> fromRules(std::vector<PronunciationRule> rules, QString* error);
    // Parses a rule file; a bad line gives nothing and a message naming it.
    // `source` names the file in messages about its rules (empty: none).
    static std::optional<PronunciationRules> fromTsv(
        const QByteArray& data, QString* error, const QString& source = {});
    // Reads a rule file; a missing file is an empty list.
    static std::optional<PronunciationRules> load(const QString& path, QString* error);

    // Why `rule` cannot be used (empty when it can).
    static QString problemWith(const PronunciationRule& rule);

    QByteArray toTsv() const;
    // Tells lists apart: empty for no rules, else a hash of the rule file.
    QByteArray fingerprint() const;
    // The fingerprint the audio of `text` is recorded with: rules that come
    // with the program count only where they change how `text` is spoken, so
    // adding or switching them leaves the audio of other chapters up to date.
    QByteArray fingerprintFor(const QString& text) const;
    // Writes the rule file through the save helper.
    bool save(const QString& path, QString* error) const;

    const std::vector<PronunciationRule>& rules() const { return m_rules; }
    bool isEmpty() const { return m_rules.empty(); }
    // This list's rules followed by `later`'s (a book's rules before the global ones).
    PronunciationRules followedBy(const PronunciationRules& later) const;
    // This list marked as coming with the program (see fingerprintFor); the
    // mark holds while the list stays the last part of a joined one.
    PronunciationRules asBuiltIn() const;
    // This list with its last rules marked as `builtIn` when they are those
    // very rules (a joined list handed on through a rule file).
    PronunciationRules withBuiltInTail(const std::vector<PronunciationRule>& builtIn) const;

    // The text to speak for `text`: every rule applied in order, each to the
    // result of the ones before, never to its own output. Nothing, with
    // `error` naming the rule (its file and line), when a rule would grow the
    // text past the bound above.
    std::optional<SpokenText> apply(const QString& text, QString* error = nullptr) const;

private:
    // The rules [first, last) applied in order to `text`, within the bound.
    std::optional<SpokenText> applyRange(const QString& text, size_t first, size_t last, QString* error) const;
    // The message for rule `index` growing a text of `length` characters too far.
    QString growthProblem(size_t index, qsizetype length) const;
    // A hash of the rule file of the rules [0, count); empty for none.
    QByteArray fingerprintOf(size_t count) const;

    // Checks and compiles `rules`; `lines` (when not empty) are their lines
    // in a rule file, for the message.
    static std::optional<PronunciationRules> compile(
        std::vector<PronunciationRule> rules, const std::vector<qsizetype>& lines, QString* error);
    // Why the regular expression rule `rule`, compiled as `expression` after
    // `prefixLength` characters of its own, cannot be used.
    static QString expressionProblem(
        const PronunciationRule& rule, const QRegularExpression& expression, qsizetype prefixLength);

    struct Compiled
    {
        QRegularExpression expression;
        QString replacement;
        bool groups = false; // the replacement refers to groups
        // A whole-word rule matches only where this word (case-folded)
        // stands in the text; empty for rules that may match anywhere.
        QString firstWord;
        // Where the rule was written, for messages: its file (empty when
        // none) and line (0 when it has none).
        QString source;
        qsizetype line = 0;
    };

    std::vector<PronunciationRule> m_rules;
    std::vector<Compiled> m_compiled;
    // How many of the last rules came with the program.
    size_t m_builtIn = 0;
};
