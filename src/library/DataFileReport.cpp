/*
 * Collects what a read of the library data file could not place and turns it into one message.
 * Each add call sets its flag or count and moves the status from Clean to Damaged.
 */
#include "library/DataFileReport.h"

#include <QStringList>

void DataFileReport::markDamaged()
{
    // Unreadable and TooLarge stay as they are, because they say that nothing was read.
    if (status == Status::Clean)
        status = Status::Damaged;
}

void DataFileReport::addUnplacedLine(qint64 lineNumber)
{
    if (unplacedLines++ == 0)
        firstUnplacedLine = lineNumber;
    markDamaged();
}

void DataFileReport::addCutOff()
{
    cutOff = true;
    markDamaged();
}

void DataFileReport::addEndMissing()
{
    endMissing = true;
    markDamaged();
}

QString DataFileReport::describe() const
{
    if (status == Status::Unreadable || status == Status::TooLarge)
        return reason;
    QStringList parts;
    if (unplacedLines > 0) {
        QString part = tr("line %1 belongs to no book or chapter").arg(firstUnplacedLine);
        if (unplacedLines > 1)
            part += u' ' + tr("(and %n more line(s))", nullptr, int(std::min<qint64>(unplacedLines - 1, INT_MAX)));
        parts.append(part);
    }
    // A file cut off inside a book reports only that, even when endMissing is also set.
    if (cutOff)
        parts.append(tr("the file ends inside a book"));
    else if (endMissing)
        parts.append(tr("the file ends before the end of the library"));
    return parts.join(u"; ");
}
