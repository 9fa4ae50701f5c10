// The desktop program answers --help and --version on its standard output and
// ends, without a display: the manual page is made from these answers at build
// time, where no window system may be running.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    QStringList arguments;
    int exitCode;
    QString expectedOut; // a regular expression the standard output must match
    QString expectedErr;
};

} // namespace

TEST(DesktopCommandLine, AnswersWithoutOpeningAWindow)
{
    const Case cases[] = {
        {{u"--version"_s}, 0, u"^Quillomat \\d+\\.\\d+\\n$"_s, {}},
        {{u"-v"_s}, 0, u"^Quillomat \\d+\\.\\d+\\n$"_s, {}},
        {{u"--help"_s}, 0, u"^Usage: \\S*quillomat \\[options\\]\\n(.|\\n)*quillomat-cli(.|\\n)*--version"_s, {}},
        {{u"-h"_s}, 0, u"-h, --help"_s, {}},
        {{u"--no-such-option"_s, u"--help"_s}, 1, {}, u"no-such-option"_s},
    };
    // No display at all, and the X11 platform asked for: opening a window would fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILL_DESKTOP_BINARY), c.arguments);
        ASSERT_TRUE(process.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
        if (!c.expectedOut.isEmpty()) {
            EXPECT_TRUE(out.contains(QRegularExpression(c.expectedOut))) << out.toStdString();
        }
        if (!c.expectedErr.isEmpty()) {
            EXPECT_TRUE(err.contains(c.expectedErr)) << err.toStdString();
        }
    }
}
