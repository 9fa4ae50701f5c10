#include "webimport/WebImportSettings.h"

#include "app/ProgramFiles.h"

#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString ReadAddress(const char* key, const QString& fallback)
{
    const QString value = OpenProfile()->value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString ShippedStartPageAddress()
{
    return QUrl::fromLocalFile(SharedFilesFolder() + u"/import-start.html"_s).toString();
}

QString DefaultImportStartPage()
{
    return ReadAddress(kImportStartPageKey, ShippedStartPageAddress());
}

QString SearchPageAddress()
{
    return ReadAddress(kSearchPageKey, u"https://html.duckduckgo.com/html/"_s);
}
