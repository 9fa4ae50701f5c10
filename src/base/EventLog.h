#pragma once

#include <QString>

class Prompt;

// Program switches of the event log: logging is off, and would echo each entry
// in a message box if it were switched on.
inline constexpr int LOG_ENABLED = 0;
inline constexpr int LOG_ECHO = 1;

// The two switches of the event log; the program runs with the constants above.
struct LogSwitches
{
    int enabled = LOG_ENABLED;
    int echo = LOG_ECHO;
};

// Appends failures that are not reported otherwise to the event log file, one
// line an event: "[Object:- o]\t[Method:- m]\t[Message:- text]".
class EventLog final
{
public:
    // `prompt` shows the echo; it may be null, then nothing is shown.
    explicit EventLog(Prompt* prompt = nullptr, LogSwitches switches = {});

    // Records one event. Never fails towards the caller.
    void logEvent(const QString& object, const QString& method, const QString& message) const;

    // Test seam: switch logging on or off without touching the program constants.
    void setSwitches(LogSwitches switches) { m_switches = switches; }

private:
    Prompt* m_prompt;
    LogSwitches m_switches;
};
