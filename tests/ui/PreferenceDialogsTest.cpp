#include "PreferencesFixture.h"

#include "gui/dialogs/PreferenceDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using PreferenceDialogsTest = PreferencesTest;

// Clicks the button `button` of the dialog on show; its title, or empty when none is up.
QString answer(const PreferenceDialogs& dialogs, const char* button)
{
    QDialog* dialog = dialogs.openDialog();
    if (dialog == nullptr || !dialog->isVisible())
        return {};
    const QString title = dialog->windowTitle();
    if (auto* answer = dialog->findChild<QAbstractButton*>(QLatin1String(button)))
        answer->click();
    return title;
}

TEST_F(PreferenceDialogsTest, TheDocumentsCommandsOpenTheDialogsOnlyOnceGiven)
{
    EXPECT_FALSE(doc->canShowPreferences());

    PreferenceDialogs dialogs(*doc, nullptr);
    doc->setPreferenceDialogs(&dialogs);
    EXPECT_TRUE(doc->canShowPreferences());

    // The command returns with the dialog up; its OK stores and saves.
    doc->setDefaultAuthor(u"Before"_s);
    doc->onPreferencesNewBooks();
    QPointer<QDialog> options = dialogs.openDialog();
    ASSERT_NE(options, nullptr);
    EXPECT_NE(options->windowModality(), Qt::NonModal);
    // While one is up, either command brings it forward rather than opening another.
    doc->onPreferencesCurrentBook();
    EXPECT_EQ(dialogs.openDialog(), options);
    EXPECT_EQ(answer(dialogs, "okButton"), u"Options"_s);
    EXPECT_EQ(confOnDisk().cnf_user, u"Before"_s);
    // The closed dialog deletes itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }));

    makeBook(1);
    hints.events.clear();
    doc->onPreferencesCurrentBook();
    EXPECT_EQ(answer(dialogs, "cancelButton"), u"Preferences for current book"_s);
    EXPECT_TRUE(hints.events.isEmpty());
    doc->setPreferenceDialogs(nullptr);
}

TEST_F(PreferenceDialogsTest, ADialogStillOpenGoesWithItsOwner)
{
    QPointer<QDialog> open;
    {
        PreferenceDialogs dialogs(*doc, nullptr);
        dialogs.showNewBookPreferences();
        open = dialogs.openDialog();
        ASSERT_NE(open, nullptr);
    }
    EXPECT_TRUE(open.isNull());
}

} // namespace
