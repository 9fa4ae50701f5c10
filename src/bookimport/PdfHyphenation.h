#pragma once

#include "bookimport/PdfPageText.h"

#include <QSet>
#include <QString>

#include <vector>

// Joins a word broken over a line end. A soft hyphen always goes. A hard
// hyphen goes when the joined word is the more plausible one, judged by the
// document itself: it keeps the hyphen of a real compound (the part after it
// starts with a capital or is no word, the hyphenated form is written
// elsewhere in the text, a number range) and drops it where the joined word is
// written elsewhere. A word the text shows neither way follows what the
// document does with the words it does show: a typesetter that hyphenates
// breaks words, one that does not only breaks at the hyphens of compounds.
class PdfHyphenation final
{
public:
    explicit PdfHyphenation(const std::vector<PdfPage>& pages);

    // Whether a line ending in `text` ends in a hyphen that may join it to the next line.
    static bool endsWithHyphen(const QString& text);
    // The word broken as `head` (ending with its hyphen) and `tail`.
    QString join(const QString& head, const QString& tail) const;

private:
    enum class Verdict { Join, Keep, Unknown };
    Verdict judge(const QString& head, const QString& tail) const;

    QSet<QString> m_words; // folded words written whole
    QSet<QString> m_compounds; // folded hyphenated words written within a line
    bool m_joinByDefault = false;
};
