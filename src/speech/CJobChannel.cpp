#include "speech/CJobChannel.h"

void CJobChannel::Cancel()
{
    m_stop.request_stop();
}

bool CJobChannel::IsCancelled() const
{
    return m_stop.stop_requested();
}

std::stop_token CJobChannel::StopToken() const
{
    return m_stop.get_token();
}
