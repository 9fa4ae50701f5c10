#pragma once

#include "library/PronunciationRules.h"

#include <QString>

#include <vector>

// The built-in pronunciation rules for chapter headings: a chapter whose
// first line is "Chapter/Book/Part/Canto/Volume/Act/Scene" and a Roman
// numeral, or a lone Roman numeral, is spoken with the number as a cardinal
// ("CHAPTER XII." says "CHAPTER 12.", "I" says "1") instead of letter names.
// They are ordinary regular-expression rules, applied after the user's own,
// so a word spoken from them highlights the numeral on screen. The user can
// switch them off; the choice lives in the per-user profile.
class HeadingNumberRules final
{
public:
    // The highest number the rules know (CCC).
    static constexpr int kHighest = 300;

    static std::vector<PronunciationRule> rules();
    // The rules, checked and compiled once per process.
    static const PronunciationRules& list();

    static bool enabled();
    // False when the profile could not be saved.
    static bool setEnabled(bool on);

    // "XII" for 12 (1 to 3999).
    static QString romanNumeral(int number);
};
