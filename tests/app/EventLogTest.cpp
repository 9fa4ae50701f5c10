#include "app/CEventLog.h"
#include "app/ProgramFiles.h"
#include "support/CRecordingPrompt.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readLog()
{
    QFile file(getLogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EventLog, OffByDefaultWritesAndShowsNothing)
{
    static_assert(LOG_ENABLED == 0 && LOG_ECHO == 1);
    CRecordingPrompt prompt;
    CEventLog log(&prompt);
    log.logEvent(u"CVelVoice"_s, u"OnHScroll"_s, u"Errr changing the volume"_s);
    EXPECT_FALSE(QFile::exists(getLogFilePath()));
    EXPECT_TRUE(prompt.records.isEmpty());
}

TEST(EventLog, SwitchedOnAppendsLinesAndEchoesEach)
{
    CRecordingPrompt prompt;
    CEventLog log(&prompt, {1, 1});
    log.logEvent(u"CVelVoice"_s, u"Stop"_s, u"Errr Stopping the device"_s);
    EXPECT_EQ(readLog(), "[Object:- CVelVoice]\t[Method:- Stop]\t[Message:- Errr Stopping the device]\r\n");
    log.logEvent(u"O"_s, u"M"_s, u"two\nlines"_s);
    EXPECT_EQ(readLog(),
        "[Object:- CVelVoice]\t[Method:- Stop]\t[Message:- Errr Stopping the device]\r\n"
        "[Object:- O]\t[Method:- M]\t[Message:- two\nlines]\r\n");
    EXPECT_EQ(prompt.texts(),
        QStringList({u"[Object:- CVelVoice]\t[Method:- Stop]\t[Message:- Errr Stopping the device]"_s,
            u"[Object:- O]\t[Method:- M]\t[Message:- two\nlines]"_s}));
}

TEST(EventLog, EchoOnlyWhenExactlyOne)
{
    CRecordingPrompt prompt;
    CEventLog log(&prompt, {1, 2});
    log.logEvent(u"O"_s, u"M"_s, u"m"_s);
    EXPECT_TRUE(prompt.records.isEmpty());
    EXPECT_FALSE(readLog().isEmpty());
}

TEST(EventLog, FailuresAreSwallowed)
{
    openProfile()->setValue(u"FILES/FNAME_LOG"_s, u"/nonexistent-folder/sub/quill.log"_s);
    CEventLog log(nullptr, {1, 1});
    log.logEvent(u"O"_s, u"M"_s, u"m"_s); // must neither throw nor crash
    EXPECT_FALSE(QFile::exists(u"/nonexistent-folder/sub/quill.log"_s));
}

} // namespace
