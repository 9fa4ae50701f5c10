/*
 * One stop source backs cancelling; every token from stopToken sees cancel.
 */
#include "speech/CJobChannel.h"

void CJobChannel::cancel()
{
    m_stop.request_stop();
}

bool CJobChannel::isCancelled() const
{
    return m_stop.stop_requested();
}

std::stop_token CJobChannel::stopToken() const
{
    return m_stop.get_token();
}
