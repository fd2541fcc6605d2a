// The post queue's PostString until the post task lands: nothing is queued, a watcher
// (tests) sees the request.
#include "game/shell/standins/OnlineStandIns.h"

namespace
{
CServerPostWatcher* s_pWatcher = nullptr;
}

bool CZorServerPost::PostString(const char* pszHostKey, const char* pszPath, const char* pszText, DWORD dwFlags,
                                void** phRequest, int nTimeoutSeconds, int nTries, int nRetryInterval)
{
    if (phRequest)
        *phRequest = nullptr;
    if (!s_pWatcher)
        return false;
    ServerPostRequest request;
    request.strHostKey = pszHostKey ? pszHostKey : "";
    request.strPath = pszPath ? pszPath : "";
    request.strText = pszText ? pszText : "";
    request.dwFlags = dwFlags;
    request.nTimeoutSeconds = nTimeoutSeconds;
    request.nTries = nTries;
    request.nRetryInterval = nRetryInterval;
    return s_pWatcher->OnPostString(request);
}

void CZorServerPost::SetWatcher(CServerPostWatcher* pWatcher)
{
    s_pWatcher = pWatcher;
}
