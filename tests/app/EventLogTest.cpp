/*
 * Checks EventLog: with no settings passed it writes and echoes nothing; with the pair {1, 1} it
 * appends each record to the log file and echoes it to the prompt; other second values stop the
 * echo only; and a log path that cannot be written leaves no file and does not throw.
 */
#include "base/EventLog.h"
#include "base/ProgramFiles.h"
#include "support/RecordingPrompt.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A missing log reads as empty, so each comparison checks the whole file as it has grown so far.
QByteArray readLog()
{
    QFile file(logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EventLog, OffByDefaultWritesAndShowsNothing)
{
    // Stops the build if the defaults this test relies on change.
    static_assert(LOG_ENABLED == 0 && LOG_ECHO == 1);
    RecordingPrompt prompt;
    EventLog log(&prompt);
    log.logEvent(u"VoiceEngine"_s, u"OnHScroll"_s, u"Errr changing the volume"_s);
    EXPECT_FALSE(QFile::exists(logFilePath()));
    EXPECT_TRUE(prompt.records.isEmpty());
}

TEST(EventLog, SwitchedOnAppendsLinesAndEchoesEach)
{
    RecordingPrompt prompt;
    EventLog log(&prompt, {1, 1});
    log.logEvent(u"VoiceEngine"_s, u"Stop"_s, u"Errr Stopping the device"_s);
    EXPECT_EQ(readLog(), "[Object:- VoiceEngine]\t[Method:- Stop]\t[Message:- Errr Stopping the device]\r\n");
    // The newline inside the message is kept as it is, so this record spans two lines of the file.
    log.logEvent(u"O"_s, u"M"_s, u"two\nlines"_s);
    EXPECT_EQ(readLog(),
        "[Object:- VoiceEngine]\t[Method:- Stop]\t[Message:- Errr Stopping the device]\r\n"
        "[Object:- O]\t[Method:- M]\t[Message:- two\nlines]\r\n");
    // The echoed texts carry no trailing carriage return and line feed.
    EXPECT_EQ(prompt.texts(),
        QStringList({u"[Object:- VoiceEngine]\t[Method:- Stop]\t[Message:- Errr Stopping the device]"_s,
            u"[Object:- O]\t[Method:- M]\t[Message:- two\nlines]"_s}));
}

TEST(EventLog, EchoOnlyWhenExactlyOne)
{
    RecordingPrompt prompt;
    EventLog log(&prompt, {1, 2});
    log.logEvent(u"O"_s, u"M"_s, u"m"_s);
    EXPECT_TRUE(prompt.records.isEmpty());
    EXPECT_FALSE(readLog().isEmpty());
}

TEST(EventLog, FailuresAreSwallowed)
{
    // The null prompt must be tolerated as well.
    openProfile()->setValue(u"FILES/FNAME_LOG"_s, u"/nonexistent-folder/sub/quill.log"_s);
    EventLog log(nullptr, {1, 1});
    log.logEvent(u"O"_s, u"M"_s, u"m"_s); // must neither throw nor crash
    EXPECT_FALSE(QFile::exists(u"/nonexistent-folder/sub/quill.log"_s));
}

} // namespace
