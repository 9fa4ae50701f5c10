// A pronunciation rule file, applied to a text that is partly the input's own.
#include "FuzzSupport.h"

#include "library/HeadingNumberRules.h"
#include "library/PronunciationRules.h"

// The input's rules are joined with the heading-number list, so both meet the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzFolder();
    const QByteArray bytes = fuzzBytes(data, size);
    const std::optional<PronunciationRules> rules = PronunciationRules::fromTsv(bytes, nullptr, QStringLiteral("fuzz"));
    if (!rules)
        return 0;
    const PronunciationRules joined = rules->followedBy(HeadingNumberRules::list());
    // A fixed line of abbreviations, numbers and a numeral, then at most 256 bytes of the input
    // itself, so the rules can match their own patterns.
    const QString text = QStringLiteral("Chapter XII.\nDr. Smith met 30C at 5 p.m. on St. Mary's Rd.\n")
        + QString::fromUtf8(bytes.left(256));
    QString error;
    if (const std::optional<SpokenText> spoken = joined.apply(text, &error)) {
        // Maps every seventh position of the spoken text, three characters wide, back to the
        // original.
        for (qint32 at = 0; at < qint32(spoken->text().size()); at += 7)
            spoken->toOriginal(at, 3);
    }
    joined.fingerprintFor(text);
    // The parsed rules are written back as TSV and parsed again.
    PronunciationRules::fromTsv(rules->toTsv(), nullptr);
    return 0;
}
