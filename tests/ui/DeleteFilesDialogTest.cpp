/*
 * Checks the dialog that asks which files of a chapter or a book to delete, and the prompt that
 * shows it. The dialog is built from a DeleteFilesRequest whose scope picks the title and the
 * questions. A chapter request also shows its two paths in read-only fields; a book request shows
 * no fields at all. choice() reads the two check boxes back as a DeleteFilesChoice.
 * DialogPrompt::askDeleteFiles runs the dialog modally and returns that choice on OK and nullopt
 * on Cancel, or nullopt when QUILLOMAT_NONINTERACTIVE is set.
 */
#include "gui/dialogs/DeleteFilesDialog.h"
#include "gui/shell/DialogPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Finds a QLabel child by object name and returns an empty string when none matches, so a missing
// label fails the comparison instead of crashing.
QString labelText(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

} // namespace

TEST(DeleteFilesDialog, ChapterDialogShowsBothFilesWithUntickedBoxes)
{
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Chapter;
    request.textFile = u"/books/One.txt"_s;
    request.audioFile = u"/books/Book_1Chapter_0.wav"_s;
    DeleteFilesDialog dialog(request);

    EXPECT_EQ(dialog.windowTitle(), u"Delete Files Associated with the Chapter"_s);
    EXPECT_EQ(labelText(dialog, "textFileQuestion"), u"Do you want to delete the  following text file?"_s);
    EXPECT_EQ(labelText(dialog, "audioFileQuestion"), u"Do you want to delete the  following audio file?"_s);
    const auto* text = dialog.findChild<QLineEdit*>(u"textFileEdit"_s);
    const auto* audio = dialog.findChild<QLineEdit*>(u"audioFileEdit"_s);
    ASSERT_TRUE(text && audio);
    EXPECT_EQ(text->text(), request.textFile);
    EXPECT_EQ(audio->text(), request.audioFile);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(audio->isReadOnly());

    auto* deleteText = dialog.findChild<QCheckBox*>(u"deleteTextCheck"_s);
    auto* deleteAudio = dialog.findChild<QCheckBox*>(u"deleteAudioCheck"_s);
    ASSERT_TRUE(deleteText && deleteAudio);
    EXPECT_EQ(deleteText->text(), u"Yes"_s);
    // Both boxes start unticked. Ticking only the audio box gives {false, true}, so the first
    // field follows the text box and the second the audio box.
    EXPECT_EQ(dialog.choice(), (DeleteFilesChoice {false, false}));
    deleteAudio->setChecked(true);
    EXPECT_EQ(dialog.choice(), (DeleteFilesChoice {false, true}));
}

TEST(DeleteFilesDialog, BookDialogAsksAboutAllFiles)
{
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Book;
    DeleteFilesDialog dialog(request);
    EXPECT_EQ(dialog.windowTitle(), u"Delete Files Associated with the Book?"_s);
    EXPECT_EQ(
        labelText(dialog, "textFileQuestion"), u"Do you want to delete all the imported text files for this Book?"_s);
    EXPECT_EQ(
        labelText(dialog, "audioFileQuestion"), u"Do you want to delete all the created audio files for this Book?"_s);
    // A book request names no single file, so the dialog has no QLineEdit child of any name.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(), nullptr);
    dialog.findChild<QCheckBox*>(u"deleteTextCheck"_s)->setChecked(true);
    EXPECT_EQ(dialog.choice(), (DeleteFilesChoice {true, false}));
}

TEST(DeleteFilesDialog, PromptReturnsTheTicksOnOkAndNothingOnCancel)
{
    // qgetenv gives a null array when the variable is unset, so the saved value tells the final
    // step whether to unset the variable or put the old value back.
    const QByteArray unattendedBefore = qgetenv("QUILLOMAT_NONINTERACTIVE");
    qunsetenv("QUILLOMAT_NONINTERACTIVE");
    DialogPrompt prompt;
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Book;

    // The dialog is modal: act on it once it is shown.
    const auto answer = [](bool ok) {
        // A zero-delay single shot runs from inside the modal loop that askDeleteFiles starts,
        // once the dialog is active; acting directly would come before the dialog exists. Each
        // call queues one reply for the next prompt.
        QTimer::singleShot(0, qApp, [ok] {
            auto* dialog = qobject_cast<DeleteFilesDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Both replies tick the audio box first, so the Cancel case shows that ticks are
            // thrown away rather than returned.
            dialog->findChild<QCheckBox*>(u"deleteAudioCheck"_s)->setChecked(true);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    };
    answer(true);
    EXPECT_EQ(prompt.askDeleteFiles(request), (std::optional<DeleteFilesChoice> {DeleteFilesChoice {false, true}}));
    answer(false);
    EXPECT_EQ(prompt.askDeleteFiles(request), std::nullopt);

    // Unattended runs never wait for a person: cancelled.
    qputenv("QUILLOMAT_NONINTERACTIVE", "1");
    // No reply is queued for this prompt, so a dialog that waited for input would hang the test.
    DialogPrompt unattended;
    EXPECT_EQ(unattended.askDeleteFiles(request), std::nullopt);
    if (unattendedBefore.isNull())
        qunsetenv("QUILLOMAT_NONINTERACTIVE");
    else
        qputenv("QUILLOMAT_NONINTERACTIVE", unattendedBefore);
}
