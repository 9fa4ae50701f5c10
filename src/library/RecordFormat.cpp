/*
 * Turns counts, Unix times and spans of seconds into the fixed text forms the records show, none
 * of them shaped by the user's locale.
 */
#include "library/RecordFormat.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

void formatThousands(QString& text)
{
    if (text.size() < 3)
        return;
    // For 1234567 the result starts as 567 with rest 1234, becomes 234,567 with rest 1, then
    // 1,234,567.
    QString result = text.right(3);
    QStringView rest = QStringView(text).chopped(3);
    while (!rest.isEmpty()) {
        const qsizetype take = qMin<qsizetype>(3, rest.size());
        result.prepend(u',');
        result.prepend(rest.right(take));
        rest.chop(take);
    }
    text = result;
}

QString formatLocalDateTime(qint64 secondsSinceEpoch)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime);
    if (!local.isValid())
        return {};
    // The format string is interpreted by the C locale, whatever the user's locale.
    return local.toString(u"M/d/yy H:mm:ss"_s);
}

QString formatSpan(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    // Each unit takes away what the larger ones used: 3725 seconds give 0 days, 1 hour, 62 - 60 =
    // 2 minutes and 5 seconds.
    const qint64 hours = seconds / 3600 - days * 24;
    const qint64 minutes = seconds / 60 - (seconds / 3600) * 60;
    const qint64 secs = seconds % 60;
    return QString::asprintf("%lldDay,%02lld hr,%02lldmm,%02llds", static_cast<long long>(days),
        static_cast<long long>(hours), static_cast<long long>(minutes), static_cast<long long>(secs));
}
