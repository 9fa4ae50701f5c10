/*
 * Finds a command's handler by asking each stop in the order appended. The first target that has a
 * handler wins even when it is disabled, so no later stop is tried for that command. Empty stops
 * and stops returning null are passed over.
 */
#include "ui/CCommandRoute.h"

#include "ui/ICommandTarget.h"

void CCommandRoute::append(TargetSource source)
{
    m_stops.push_back(std::move(source));
}

ICommandTarget* CCommandRoute::handlerFor(int command) const
{
    for (const TargetSource& stop : m_stops) {
        ICommandTarget* target = stop ? stop() : nullptr;
        if (target && target->hasCommandHandler(command))
            return target;
    }
    return nullptr;
}

bool CCommandRoute::isEnabled(int command) const
{
    const ICommandTarget* target = handlerFor(command);
    return target && target->isCommandEnabled(command);
}

bool CCommandRoute::execute(int command)
{
    ICommandTarget* target = handlerFor(command);
    if (!target || !target->isCommandEnabled(command))
        return false;
    target->onCommand(command);
    return true;
}
