/*
 * Wraps one stop source; cancel() trips every token that stopToken() handed out.
 */
#include "render/JobChannel.h"

void JobChannel::cancel()
{
    m_stop.request_stop();
}

bool JobChannel::isCancelled() const
{
    return m_stop.stop_requested();
}

std::stop_token JobChannel::stopToken() const
{
    return m_stop.get_token();
}
