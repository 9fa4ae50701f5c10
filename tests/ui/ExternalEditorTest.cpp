#include "gui/library/ExternalEditor.h"

#include "PageTestSupport.h"
#include "base/ProgramFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// A stand-in editor: notes its arguments, waits until the file `release`
// exists, appends a line to the file named last and ends.
QString writeFakeEditor(const QString& path, const QString& log, const QString& release)
{
    const QByteArray script = "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
        + log.toUtf8()
        + "'; done\n"
          "for last; do :; done\n"
          "while [ ! -e '"
        + release.toUtf8()
        + "' ]; do sleep 0.01; done\n"
          "printf ' Edited outside.' >> \"$last\"\n";
    writeFileBytes(path, script);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

class ExternalEditorTest : public PageFixture
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        makeBook({u"Original text."_s});
    }
};

TEST_F(ExternalEditorTest, EditsTheTextFileAndReloadsItWhileTheWindowTakesNoInput)
{
    const QString log = folderPath(u"arguments.log"_s);
    const QString release = folderPath(u"release"_s);
    openProfile()->setValue(u"TOOLS/TEXT_EDITOR"_s, writeFakeEditor(folderPath(u"fake-editor"_s), log, release));
    // The editor ends once the window's loop has gone round a few times while it ran.
    const auto releaseEditor = [&release] {
        writeFileBytes(release, "");
    };
    const auto releaseAtTheEnd = qScopeGuard(releaseEditor);
    // A name a shell would take apart.
    const QString file = bookFolder() + u"a tale $(touch pwned) & more.txt"_s;
    chapter(0).ch_input_txt = file;
    writeFileBytes(file, "Original text.");
    ChapterPage& page = showChapter(0);
    page.editor()->setPlainText(u"Typed here."_s);

    int ticks = 0;
    bool blocked = false;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, &painter, [&] {
        ++ticks;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == u"ExternalEditorNotice"_s)
            blocked = true;
        if (ticks == 6)
            releaseEditor();
    });
    painter.start(20);
    page.externalEditorButton()->click();
    // The click returns at once (no loop of its own waits for the editor),
    // with the notice up and the window taking no input.
    QWidget* notice = QApplication::activeModalWidget();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->objectName(), u"ExternalEditorNotice"_s);
    EXPECT_EQ(ticks, 0);
    QElapsedTimer waited;
    waited.start();
    while (page.editor()->toPlainText() != u"Typed here. Edited outside."_s && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    painter.stop();

    EXPECT_GT(ticks, 5); // the event loop went on while the editor ran
    EXPECT_TRUE(blocked);
    EXPECT_EQ(readFileBytes(log), file.toUtf8() + '\n');
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(u"pwned"_s)));
    // What was typed went to the file first; the editor shows the result.
    EXPECT_EQ(page.editor()->toPlainText(), u"Typed here. Edited outside."_s);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExternalEditorTest, AProgramThatCannotStartIsReported)
{
    openProfile()->setValue(u"TOOLS/TEXT_EDITOR"_s, folderPath(u"no-such-editor"_s));
    ChapterPage& page = showChapter(0);
    page.externalEditorButton()->click();
    EXPECT_EQ(
        prompt.texts().value(0), u"The text editor %1 could not be started."_s.arg(folderPath(u"no-such-editor"_s)));
    EXPECT_EQ(page.editor()->toPlainText(), u"Original text."_s);
}

TEST_F(ExternalEditorTest, EditorsThatReuseARunningInstanceAreAskedToWait)
{
    struct Case
    {
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {u"/usr/bin/gedit"_s, {u"--wait"_s, u"/b/t.txt"_s}},
        {u"kate"_s, {u"--block"_s, u"/b/t.txt"_s}},
        {u"gnome-text-editor"_s, {u"--standalone"_s, u"/b/t.txt"_s}},
        {u"/opt/my editor"_s, {u"/b/t.txt"_s}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ExternalEditor::arguments(test.program, u"/b/t.txt"_s), test.arguments) << test.program.toStdString();
    openProfile()->setValue(u"TOOLS/TEXT_EDITOR"_s, u" /opt/ed "_s);
    EXPECT_EQ(ExternalEditor::editorProgram(), u"/opt/ed"_s);
}

} // namespace
