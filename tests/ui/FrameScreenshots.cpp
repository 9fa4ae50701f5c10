// Screenshots of the main window for a person to look at. They are written
// only when QUILL_SCREENSHOT_DIR names a folder (scripts/screenshots.sh sets
// it); otherwise these tests are skipped.

#include "FrameFixture.h"

#include "ui/CCustomizeToolbarDlg.h"
#include "ui/CMainToolBar.h"
#include "ui/CReBar.h"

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
        m_folder = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "QUILL_SCREENSHOT_DIR is not set";
        ASSERT_TRUE(QDir().mkpath(m_folder));
        FrameFixture::SetUp();
    }

    void Save(const QImage& image, const QString& name) const
    {
        const QString path = QDir(m_folder).filePath(name + u".png"_s);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    void ShowActive(const QSize& size)
    {
        frame->resize(size);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QApplication::processEvents();
    }

    // The window with an open popup drawn over it where it stands.
    QImage WithPopup(QMenu* menu) const
    {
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
    ShowActive(QSize(1100, 720));
    Save(frame->grab().toImage(), u"main-window"_s);

    // Hovering a toolbar button: its prompt in the status bar.
    frame->statusBar()->showMessage(frame->Action(1606)->statusTip());
    Save(frame->grab().toImage(), u"main-window-prompt"_s);
    frame->statusBar()->clearMessage();

    QMenu* file = frame->MainMenuBar()->actions().constFirst()->menu();
    frame->UpdateCommandUI();
    file->popup(
        frame->MainMenuBar()->mapToGlobal(frame->MainMenuBar()->actionGeometry(file->menuAction()).bottomLeft()));
    QApplication::processEvents();
    Save(WithPopup(file), u"menu-file"_s);
    file->close();

    QMenu* edit = frame->MainMenuBar()->actions().at(2)->menu();
    edit->popup(
        frame->MainMenuBar()->mapToGlobal(frame->MainMenuBar()->actionGeometry(edit->menuAction()).bottomLeft()));
    QApplication::processEvents();
    Save(WithPopup(edit), u"menu-edit"_s);
    edit->close();

    std::unique_ptr<QMenu> bands(frame->createPopupMenu());
    bands->popup(frame->ToolBar()->mapToGlobal(QPoint(300, 20)));
    QApplication::processEvents();
    Save(WithPopup(bands.get()), u"toolbar-context-menu"_s);
    bands->close();
}

TEST_F(Screenshots, InactiveNarrowAndMaximized)
{
    ShowActive(QSize(900, 600));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    Save(frame->grab().toImage(), u"main-window-inactive"_s);

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->ReBar()->SetBandVisible(frame->ToolBar(), false);
    frame->resize(frame->minimumSizeHint().width(), 400);
    QApplication::processEvents();
    Save(frame->grab().toImage(), u"main-window-narrow"_s);
    frame->ReBar()->SetBandVisible(frame->ToolBar(), true);

    frame->showMaximized();
    QApplication::processEvents();
    Save(frame->grab().toImage(), u"main-window-maximized"_s);
}

TEST_F(Screenshots, CustomizeToolbar)
{
    ShowActive(QSize(1000, 650));
    CCustomizeToolbarDlg dialog(*frame->ToolBar(), frame.get());
    dialog.CurrentList()->setCurrentRow(0);
    dialog.RemoveChosen();
    dialog.show();
    QApplication::processEvents();
    Save(dialog.grab().toImage(), u"toolbar-customize"_s);
}
