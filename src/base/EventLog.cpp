#include "base/EventLog.h"

#include "base/ProgramFiles.h"
#include "base/Prompt.h"
#include "base/TaggedText.h"

#include <QFile>

using namespace Qt::StringLiterals;

EventLog::EventLog(Prompt* prompt, LogSwitches switches)
    : m_prompt(prompt)
    , m_switches(switches)
{
}

void EventLog::logEvent(const QString& object, const QString& method, const QString& message) const
{
    if (m_switches.enabled == 0)
        return;

    const QString line = u"[Object:- %1]\t[Method:- %2]\t[Message:- %3]"_s.arg(object, method, message);
    if (m_switches.echo == 1 && m_prompt != nullptr)
        m_prompt->message(line);

    // Appending a line to a log is not a save that must be atomic; every failure
    // of the log (missing folder, full disk) is swallowed.
    QFile file(logFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    writeTextLine(file, line);
}
