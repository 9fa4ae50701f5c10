#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

class CommandTarget;

// The route a command travels: the first target on it that has a handler for
// the command decides whether it is enabled and runs it. A command that no
// target handles is disabled.
class CommandRoute final
{
    Q_DISABLE_COPY_MOVE(CommandRoute)

public:
    // Gives the target for one stop of the route at the moment of asking (the
    // active view changes with the focus); may give nullptr.
    using TargetSource = std::function<CommandTarget*()>;

    CommandRoute() = default;
    ~CommandRoute() = default;

    // Appends a stop at the end of the route.
    void append(TargetSource source);

    // The first target on the route with a handler for `command`, or nullptr.
    CommandTarget* handlerFor(int command) const;

    bool isEnabled(int command) const;

    // Runs the command; false when it has no handler or is disabled.
    bool execute(int command);

private:
    std::vector<TargetSource> m_stops;
};
