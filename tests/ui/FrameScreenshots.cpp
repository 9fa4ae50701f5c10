// Screenshots of the main window for a person to look at. They are written
// only when QUILL_SCREENSHOT_DIR names a folder (scripts/screenshots.sh sets
// it); otherwise these tests are skipped.

#include "FrameFixture.h"

#include "gui/dialogs/CustomizeToolbarDialog.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainToolBar.h"
#include "gui/shell/ToolBarStrip.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

class Screenshots : public FrameFixture
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp before the base fixture runs, so no document or window is
        // made. frame and document stay null, which the base TearDown's resets accept.
        m_folder = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "QUILL_SCREENSHOT_DIR is not set";
        // mkpath also creates any missing parent folders and succeeds if the folder already
        // exists.
        ASSERT_TRUE(QDir().mkpath(m_folder));
        FrameFixture::SetUp();
    }

    void save(const QImage& image, const QString& name) const
    {
        // The ".png" suffix picks the image format. A failed write is reported with its path but
        // does not stop the remaining shots.
        const QString path = QDir(m_folder).filePath(name + u".png"_s);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    void showActive(const QSize& size)
    {
        frame->resize(size);
        frame->show();
        frame->activateWindow();
        // The window must be active before any grab so the capture shows its active look;
        // processEvents then lets pending layout and painting finish.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QApplication::processEvents();
    }

    // The window with an open popup drawn over it where it stands.
    QImage withPopup(QMenu* menu) const
    {
        // A grab of the window holds only the window itself. The popup is its own top-level
        // widget, so it is grabbed alone and painted at its global position mapped into the
        // window's coordinates.
        QImage image = frame->grab().toImage();
        QPainter painter(&image);
        painter.drawImage(frame->mapFromGlobal(menu->pos()), menu->grab().toImage());
        return image;
    }

private:
    QString m_folder;
};

TEST_F(Screenshots, MainWindow)
{
    showActive(QSize(1100, 720));
    save(frame->grab().toImage(), u"main-window"_s);

    // Hovering a toolbar button: its prompt in the status bar.
    frame->statusBar()->showMessage(frame->action(Command::NewBook)->statusTip());
    save(frame->grab().toImage(), u"main-window-prompt"_s);
    frame->statusBar()->clearMessage();

    QMenu* file = frame->mainMenuBar()->actions().constFirst()->menu();
    // Refreshes the actions before the File menu opens, so its entries are drawn enabled or
    // disabled for the current document.
    frame->mainActions().updateStates();
    // The menu opens just under its title, at the bottom-left corner of that action's rectangle in
    // the menu bar, mapped to screen coordinates.
    file->popup(
        frame->mainMenuBar()->mapToGlobal(frame->mainMenuBar()->actionGeometry(file->menuAction()).bottomLeft()));
    QApplication::processEvents();
    save(withPopup(file), u"menu-file"_s);
    file->close();

    // Takes the menu at index 2 of the menu bar as the Edit menu; this relies on the order in
    // which MainWindow fills its menu bar.
    QMenu* edit = frame->mainMenuBar()->actions().at(2)->menu();
    edit->popup(
        frame->mainMenuBar()->mapToGlobal(frame->mainMenuBar()->actionGeometry(edit->menuAction()).bottomLeft()));
    QApplication::processEvents();
    save(withPopup(edit), u"menu-edit"_s);
    edit->close();

    // The caller owns the menu that createPopupMenu returns, so unique_ptr deletes it at the end
    // of the test.
    std::unique_ptr<QMenu> bands(frame->createPopupMenu());
    bands->popup(frame->toolBar()->mapToGlobal(QPoint(300, 20)));
    QApplication::processEvents();
    save(withPopup(bands.get()), u"toolbar-context-menu"_s);
    bands->close();
}

TEST_F(Screenshots, InactiveNarrowAndMaximized)
{
    showActive(QSize(900, 600));
    // Activating another window makes the main window draw in its inactive state for the next
    // grab.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    save(frame->grab().toImage(), u"main-window-inactive"_s);

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->reBar()->setBandVisible(frame->toolBar(), false);
    // With the toolbar band hidden, the window can shrink to the width the remaining parts need.
    // The band is shown again after the grab so the maximized shot is complete.
    frame->resize(frame->minimumSizeHint().width(), 400);
    QApplication::processEvents();
    save(frame->grab().toImage(), u"main-window-narrow"_s);
    frame->reBar()->setBandVisible(frame->toolBar(), true);

    frame->showMaximized();
    QApplication::processEvents();
    save(frame->grab().toImage(), u"main-window-maximized"_s);
}

TEST_F(Screenshots, CustomizeToolbar)
{
    showActive(QSize(1000, 650));
    CustomizeToolbarDialog dialog(*frame->toolBar(), frame.get());
    dialog.currentList()->setCurrentRow(0);
    // Removing the first entry before showing the dialog makes the capture show the lists after a
    // change.
    dialog.removeChosen();
    dialog.show();
    QApplication::processEvents();
    save(dialog.grab().toImage(), u"toolbar-customize"_s);
}
