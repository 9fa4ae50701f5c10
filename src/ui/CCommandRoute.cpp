#include "ui/CCommandRoute.h"

#include "ui/ICommandTarget.h"

void CCommandRoute::Append(TargetSource source)
{
    m_stops.push_back(std::move(source));
}

ICommandTarget* CCommandRoute::HandlerFor(int command) const
{
    for (const TargetSource& stop : m_stops) {
        ICommandTarget* target = stop ? stop() : nullptr;
        if (target && target->HasCommandHandler(command))
            return target;
    }
    return nullptr;
}

bool CCommandRoute::IsEnabled(int command) const
{
    const ICommandTarget* target = HandlerFor(command);
    return target && target->IsCommandEnabled(command);
}

bool CCommandRoute::Execute(int command)
{
    ICommandTarget* target = HandlerFor(command);
    if (!target || !target->IsCommandEnabled(command))
        return false;
    target->OnCommand(command);
    return true;
}
