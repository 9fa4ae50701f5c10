/*
 * Reads the import dialog's start page and search page addresses from the per-user profile,
 * falling back to the shipped start page file or a fixed search page.
 */
#include "webimport/WebImportSettings.h"

#include "base/ProgramFiles.h"

#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString readAddress(const char* key, const QString& fallback)
{
    // The value is trimmed, so a key holding only spaces also falls back.
    const QString value = openProfile()->value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString shippedStartPageAddress()
{
    return QUrl::fromLocalFile(sharedFilesFolder() + u"/import-start.html"_s).toString();
}

QString defaultImportStartPage()
{
    return readAddress(kImportStartPageKey, shippedStartPageAddress());
}

QString searchPageAddress()
{
    return readAddress(kSearchPageKey, u"https://html.duckduckgo.com/html/"_s);
}
