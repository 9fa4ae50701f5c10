/*
 * Checks that the import start page and the search page addresses come from the profile settings.
 * When a setting is unset, or is set to an empty string, the start page falls back to the shipped
 * start file in the shared files folder and the search page falls back to an https address.
 */
#include "webimport/WebImportSettings.h"
#include "base/ProgramFiles.h"

#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(WebImportSettingsTest, AddressesComeFromTheProfileWithWorkingDefaults)
{
    EXPECT_EQ(defaultImportStartPage(), shippedStartPageAddress());
    const QUrl shipped(shippedStartPageAddress());
    EXPECT_TRUE(shipped.isLocalFile());
    EXPECT_EQ(shipped.toLocalFile(), sharedFilesFolder() + u"/import-start.html"_s);
    EXPECT_TRUE(searchPageAddress().startsWith(u"https://"_s));

    {
        // The block ends the profile object's lifetime before the addresses are read back through
        // the getters.
        auto profile = openProfile();
        profile->setValue(QLatin1String(kImportStartPageKey), u"https://books.example.org/start"_s);
        // The spaces around this value are expected to be trimmed on read, as the check below
        // shows.
        profile->setValue(QLatin1String(kSearchPageKey), u"  https://search.example.org/  "_s);
    }
    EXPECT_EQ(defaultImportStartPage(), u"https://books.example.org/start"_s);
    EXPECT_EQ(searchPageAddress(), u"https://search.example.org/"_s);

    // Storing an empty string counts as no setting, so the built-in https default returns.
    openProfile()->setValue(QLatin1String(kSearchPageKey), QString());
    EXPECT_TRUE(searchPageAddress().startsWith(u"https://"_s)); // an emptied setting falls back
}
