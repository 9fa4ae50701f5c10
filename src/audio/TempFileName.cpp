/*
 * Creates an unused temporary file beside a given path by probing four-digit hex names from a
 * random start; the exclusive create means an existing file is never taken.
 */
#include "audio/TempFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

QString makeTempFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash > 0 ? path.left(slash) : (slash == 0 ? u"/"_s : QDir::currentPath());
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // Like the platform's own: start at a random number, take the first free one.
    const quint32 start = QRandomGenerator::global()->bounded(0x10000u);
    for (quint32 step = 0; step < 0x10000u; ++step) {
        // Zero is skipped: from start 0xFFFF, step 1 wraps to 0 and tries 1 instead.
        const quint32 unique = ((start + step) & 0xFFFFu) == 0 ? 1 : ((start + step) & 0xFFFFu);
        const QString hex = QString::number(unique, 16).toUpper().rightJustified(4, u'0');
        const QString candidate = prefix + u"KEL"_s + hex + u".tmp"_s;
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // Without the folder no name can be created, so the search stops.
        if (!QFileInfo(prefix).isDir())
            return {};
    }
    return {};
}
