/*
 * Finds a display name for the current user: from an installed CAccountSource if one is set,
 * otherwise from the password database. The full name is cut at its first comma, and the login is
 * used when nothing remains.
 */
#include "platform/WinAccount.h"

#include <atomic>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<CAccountSource*> g_pSource{nullptr};

bool GetHostAccount(CString& strFullName, CString& strLogin)
{
    std::vector<char> buffer(16384);
    struct passwd pw, *pPw = nullptr;
    // An entry larger than the 16384-byte buffer fails here just as a missing entry does.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &pPw) != 0 || !pPw)
        return false;
    strFullName = pPw->pw_gecos ? pPw->pw_gecos : "";
    strLogin = pPw->pw_name ? pPw->pw_name : "";
    return true;
}
} // namespace

BOOL GetAccountDisplayName(CString& strName)
{
    strName.Empty();
    CString strFullName, strLogin;
    CAccountSource* pSource = g_pSource.load();
    if (!(pSource ? pSource->GetAccount(strFullName, strLogin) : GetHostAccount(strFullName, strLogin)))
        return FALSE;
    // The full-name field may hold comma-separated extras: "Full Name,Room 4" becomes "Full Name".
    int nComma = strFullName.Find(',');
    if (nComma >= 0)
        strFullName = strFullName.Left(nComma);
    strName = strFullName.IsEmpty() ? strLogin : strFullName;
    return strName.IsEmpty() ? FALSE : TRUE;
}

void SetAccountSource(CAccountSource* pSource)
{
    g_pSource.store(pSource);
}
