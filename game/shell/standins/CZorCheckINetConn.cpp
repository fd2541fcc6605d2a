// The internet check stand-in.
#include "game/shell/standins/CZorCheckINetConn.h"

namespace
{
// Shared by all instances, so SetScriptedStatus changes the answer of every started check at once.
int s_nScriptedStatus = kNetCheckNotConnected;
}

bool CZorCheckINetConn::Init(const char* pszAddress, int nTimeoutSeconds)
{
    if (m_bStarted || !pszAddress || !*pszAddress || nTimeoutSeconds <= 0)
        return false;
    // No connection is attempted; only the started flag is set.
    m_bStarted = true;
    return true;
}

int CZorCheckINetConn::GetStatus() const
{
    return m_bStarted ? s_nScriptedStatus : kNetCheckNotStarted;
}

void CZorCheckINetConn::SetScriptedStatus(int nStatus)
{
    s_nScriptedStatus = nStatus;
}
