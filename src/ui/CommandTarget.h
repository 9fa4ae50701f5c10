#pragma once

// Something on the main window's command route (a view, the document, the main
// window, the application) that may handle commands.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // True when this target has a handler for `command`.
    virtual bool hasCommandHandler(int command) const = 0;

    // Whether the handler can run now; asked only when hasCommandHandler() is true.
    virtual bool isCommandEnabled(int command) const
    {
        (void)command;
        return true;
    }

    // Runs the handler; called only when hasCommandHandler() is true.
    virtual void onCommand(int command) = 0;

protected:
    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = default;
    CommandTarget& operator=(const CommandTarget&) = default;
};
