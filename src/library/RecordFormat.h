#pragma once

#include <QString>

// How the records show numbers and times as text.

// Inserts a comma before every group of three digits from the right, in place:
// 1234567 becomes 1,234,567; texts shorter than three characters stay.
void formatThousands(QString& text);

// Local date and time of `secondsSinceEpoch` as month/day/two-digit year and a
// 24-hour time, e.g. 3/7/05 14:02:09, the same in every locale. Empty when the
// time cannot be converted.
QString formatLocalDateTime(qint64 secondsSinceEpoch);

// A span of seconds as days, hours, minutes and seconds, e.g. 0Day,00 hr,01mm,05s.
QString formatSpan(qint64 seconds);
