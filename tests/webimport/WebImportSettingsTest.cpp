#include "webimport/WebImportSettings.h"
#include "app/ProgramFiles.h"

#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(WebImportSettingsTest, AddressesComeFromTheProfileWithWorkingDefaults)
{
    EXPECT_EQ(DefaultImportStartPage(), ShippedStartPageAddress());
    const QUrl shipped(ShippedStartPageAddress());
    EXPECT_TRUE(shipped.isLocalFile());
    EXPECT_EQ(shipped.toLocalFile(), SharedFilesFolder() + u"/import-start.html"_s);
    EXPECT_TRUE(SearchPageAddress().startsWith(u"https://"_s));

    {
        auto profile = OpenProfile();
        profile->setValue(QLatin1String(kImportStartPageKey), u"https://books.example.org/start"_s);
        profile->setValue(QLatin1String(kSearchPageKey), u"  https://search.example.org/  "_s);
    }
    EXPECT_EQ(DefaultImportStartPage(), u"https://books.example.org/start"_s);
    EXPECT_EQ(SearchPageAddress(), u"https://search.example.org/"_s);

    OpenProfile()->setValue(QLatin1String(kSearchPageKey), QString());
    EXPECT_TRUE(SearchPageAddress().startsWith(u"https://"_s)); // an emptied setting falls back
}
