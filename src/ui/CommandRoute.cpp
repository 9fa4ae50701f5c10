/*
 * Keeps the stops in the order appended; handlerFor asks each stop for its target at call time,
 * and isEnabled and execute both go through it, so the earliest stop that claims a command wins.
 */
#include "ui/CommandRoute.h"

#include "ui/CommandTarget.h"

void CommandRoute::append(TargetSource source)
{
    m_stops.push_back(std::move(source));
}

CommandTarget* CommandRoute::handlerFor(int command) const
{
    for (const TargetSource& stop : m_stops) {
        CommandTarget* target = stop ? stop() : nullptr;
        if (target && target->hasCommandHandler(command))
            return target;
    }
    return nullptr;
}

bool CommandRoute::isEnabled(int command) const
{
    const CommandTarget* target = handlerFor(command);
    return target && target->isCommandEnabled(command);
}

bool CommandRoute::execute(int command)
{
    CommandTarget* target = handlerFor(command);
    // The enabled state is asked again here, so execute refuses anything isEnabled would report
    // disabled.
    if (!target || !target->isCommandEnabled(command))
        return false;
    target->onCommand(command);
    return true;
}
