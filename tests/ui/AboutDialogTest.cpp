/*
 * Checks the About dialog by finding its child widgets by object name. It covers the texts of its
 * labels and OK button, and checks that both OK and closing the window end it with the right
 * result.
 */
#include "gui/dialogs/AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString labelText(const AboutDialog& dialog, const QString& name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    // A missing label yields a marker text instead of a null dereference, so the failing
    // comparison shows which one is absent.
    return label ? label->text() : u"<missing>"_s;
}

TEST(AboutDialog, ShowsNameVersionAndCredits)
{
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"The Quillomat"_s);
    // The product name label is expected to begin with two blank lines.
    EXPECT_EQ(labelText(dialog, u"productName"_s), u"\n\nThe Quillomat"_s);
    EXPECT_EQ(labelText(dialog, u"version"_s), u"Version 6.3"_s);
    EXPECT_FALSE(labelText(dialog, u"authorCredits"_s).isEmpty());
    EXPECT_FALSE(labelText(dialog, u"componentCredits"_s).isEmpty());
    EXPECT_NE(labelText(dialog, u"authorCredits"_s), labelText(dialog, u"componentCredits"_s));
    const auto* ok = dialog.findChild<QPushButton*>(u"okButton"_s);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), u"OK"_s);
    EXPECT_TRUE(ok->isDefault());
}

TEST(AboutDialog, ClosesOnOkAndOnCloseBox)
{
    {
        AboutDialog dialog(nullptr);
        dialog.show();
        // The spy is attached after show, so it counts only the finish triggered below.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.findChild<QPushButton*>(u"okButton"_s)->click();
        ASSERT_EQ(finished.count(), 1);
        // `finished` carries the result code as its single argument.
        EXPECT_EQ(finished.first().first().toInt(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        AboutDialog dialog(nullptr);
        dialog.show();
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Closing the window, as its close box does, counts as rejection.
        dialog.close();
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.first().first().toInt(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
