#include "PreferencesFixture.h"

#include "ui/PreferenceDialogs.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using PreferenceDialogsTest = PreferencesTest;

// Answers the next modal dialog by clicking its button `button` once it is shown.
void answerModal(const char* button, QString* seenTitle)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, seenTitle] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *seenTitle = dialog->windowTitle();
        if (auto* answer = dialog->findChild<QAbstractButton*>(QLatin1String(button)))
            answer->click();
        timer->deleteLater();
    });
    timer->start();
}

TEST_F(PreferenceDialogsTest, TheDocumentsCommandsOpenTheDialogsOnlyOnceGiven)
{
    EXPECT_FALSE(doc->canShowPreferences());

    PreferenceDialogs dialogs(*doc, nullptr);
    doc->setPreferenceDialogs(&dialogs);
    EXPECT_TRUE(doc->canShowPreferences());

    QString title;
    doc->setDefaultAuthor(u"Before"_s);
    answerModal("okButton", &title);
    doc->onPreferencesNewBooks();
    EXPECT_EQ(title, u"Options"_s);
    EXPECT_EQ(confOnDisk().cnf_user, u"Before"_s);

    makeBook(1);
    hints.events.clear();
    answerModal("cancelButton", &title);
    doc->onPreferencesCurrentBook();
    EXPECT_EQ(title, u"Preferences for current book"_s);
    EXPECT_TRUE(hints.events.isEmpty());
    doc->setPreferenceDialogs(nullptr);
}

} // namespace
