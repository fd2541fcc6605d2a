// The installation's player profiles and the users file.
#include "game/shell/player/CUserList.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameUtil.h"
#include "platform/CString.h"
#include "platform/WinAccount.h"
#include "platform/WinProfile.h"

namespace
{
// Section of the users file that holds the profile count and the default GUID, beside the User0 to
// User4 sections.
const char kMiscSection[] = "Misc";
// Written as the default when there is no current GUID, and used as the fallback text when Load
// finds no DefaultUserGuid key.
const char kNoDefaultGuid[] = "None";
// A login name keeps at most this many characters (and fits the name buffer).
const int kLoginNameMaxChars = 24;

// The account's name cut to fit a profile name; false when the account gives none.
bool GetLoginName(char* pszName)
{
    CString strName;
    if (!GetAccountDisplayName(strName))
        return false;
    // Only a positive result of the copy counts as a name, so an account name that copies to
    // nothing falls back to the guest text in EnsureCurrentUser.
    return CopyTextCut(pszName, kUserNameSize, strName, kLoginNameMaxChars) > 0;
}
} // namespace


CUserList::CUserList()
{
    // Clear leaves m_bLoaded false, so SaveUsersFile refuses to write until Load has run.
    Clear();
}

CUserList::~CUserList()
{
    Term();
}

void CUserList::Clear()
{
    m_bLoaded = false;
    for (int i = 0; i < kMaxUsers; ++i)
        m_aUsers[i].Clear();
    m_nNumUsers = 0;
}

void CUserList::Term()
{
    for (int i = 0; i < kMaxUsers; ++i)
        m_aUsers[i].Term();
    // Clear after the profiles' Term also drops the count and the loaded mark.
    Clear();
}

bool CUserList::Init()
{
    // Term resets m_bLoaded, so after Init the change-driven writes wait for another Load.
    Term();
    m_nNumUsers = 0;
    return true;
}

CUserProfile* CUserList::GetUser(int nIndex)
{
    // The bound is the count, not kMaxUsers, so the cleared slots past the last profile are never
    // handed out.
    if (nIndex < 0 || nIndex >= m_nNumUsers)
        return nullptr;
    return &m_aUsers[nIndex];
}

CUserProfile* CUserList::FindByName(const char* pszName)
{
    if (!pszName)
        return nullptr;
    // AddUser does not check names, so two profiles can share one; the first in list order wins.
    for (int i = 0; i < m_nNumUsers; ++i)
        if (strcasecmp(m_aUsers[i].Name, pszName) == 0)
            return &m_aUsers[i];
    return nullptr;
}

bool CUserList::HasUserNamed(const char* pszName)
{
    return FindByName(pszName) != nullptr;
}

CUserProfile* CUserList::FindByGuid(const char* pszGuid)
{
    if (!pszGuid)
        return nullptr;
    for (int i = 0; i < m_nNumUsers; ++i)
        if (strcmp(m_aUsers[i].Guid, pszGuid) == 0)
            return &m_aUsers[i];
    return nullptr;
}

bool CUserList::AddUser(const char* pszName, bool bMakeCurrent)
{
    if (!AddUserUnsaved(pszName, bMakeCurrent))
        return false;
    // The write's result is ignored: true means the profile was added, even if the file was not
    // written or the list was never loaded.
    SaveUsersFile();
    return true;
}

bool CUserList::AddUserUnsaved(const char* pszName, bool bMakeCurrent)
{
    // Profiles are packed from slot 0, so slot m_nNumUsers is the next free one.
    if (!pszName || !pszName[0] || IsFull())
        return false;
    CUserProfile& profile = m_aUsers[m_nNumUsers];
    if (!profile.Create(pszName))
    {
        // Create may have set the names before its GUID failed; clearing keeps the unused slot
        // empty, since WriteAll writes every slot.
        profile.Clear();
        return false;
    }
    // The count rises only after Create succeeds, so a failed add leaves the list as it was.
    ++m_nNumUsers;
    // Stores the old current player back into its entry before the new profile is copied in.
    if (bMakeCurrent)
        SetCurrent(profile);
    return true;
}

bool CUserList::RemoveByGuid(const char* pszGuid)
{
    if (!pszGuid || m_nNumUsers == 0)
        return false;
    int nFound = -1;
    for (int i = 0; i < m_nNumUsers && nFound < 0; ++i)
        if (strcmp(m_aUsers[i].Guid, pszGuid) == 0)
            nFound = i;
    if (nFound < 0)
        return false;
    // Example with four profiles, removing index 1: entries 2 and 3 move to 1 and 2, the count
    // becomes 3 and slot 3 is cleared.
    for (int i = nFound; i < m_nNumUsers - 1; ++i)
        m_aUsers[i].CopyFrom(m_aUsers[i + 1]);
    --m_nNumUsers;
    // Otherwise the stale copy of the last profile would still be written as its User section.
    m_aUsers[m_nNumUsers].Clear();
    // If the removed profile was current, its GUID is still written as the default, and the next
    // Load finds no entry for it.
    SaveUsersFile();
    return true;
}

bool CUserList::WriteAll(const char* pszFile, const char* pszDefaultGuid)
{
    // One batch: the users file on disk is either the old one or the new one whole.
    BeginProfileBatch();
    bool bOk = WritePrivateProfileInt(kMiscSection, "NumUsers", m_nNumUsers, pszFile);
    bOk &= WriteProfileText(kMiscSection, "DefaultUserGuid", pszDefaultGuid ? pszDefaultGuid : kNoDefaultGuid, pszFile);
    char szSection[16];
    // All kMaxUsers sections are written, the empty ones too, so the section of a removed profile
    // is overwritten.
    for (int i = 0; i < kMaxUsers; ++i)
    {
        snprintf(szSection, sizeof(szSection), "User%i", i);
        bOk &= m_aUsers[i].WriteProfile(szSection, pszFile);
    }
    if (!CommitProfileBatch())
    {
        LogPrintf("Could not write the users file\n");
        NoteWriteFailure(kWriteFailureSettings);
        bOk = false;
    }
    return bOk;
}

int CUserList::Save(const char* pszFile, const char* pszDefaultGuid)
{
    if (!pszFile)
        return 0;
    // WriteAll's result is dropped; the count is returned even when the write failed.
    WriteAll(pszFile, pszDefaultGuid);
    return m_nNumUsers;
}

int CUserList::Load(const char* pszFile)
{
    if (!pszFile)
        return 0;
    Clear();
    // Set after Clear, because Clear resets it.
    m_bLoaded = true;
    // A missing key gives 0, an empty list; a negative count reads no section.
    int nStored = GetPrivateProfileInt(kMiscSection, "NumUsers", 0, pszFile);
    // The game never stores more than kMaxUsers; a larger count reads the first ones.
    if (nStored > kMaxUsers)
    {
        LogPrintf("Users file lists %i profiles; reading %i\n", nStored, kMaxUsers);
        nStored = kMaxUsers;
    }
    char szSection[16];
    for (int i = 0; i < nStored; ++i)
    {
        snprintf(szSection, sizeof(szSection), "User%i", i);
        m_aUsers[i].ReadProfile(szSection, pszFile);
        m_nNumUsers = i + 1;
    }
    // Emptied first so that a default GUID matching no entry leaves no current player, which
    // EnsureCurrentUser then fills.
    g_CurrentUser.Clear();
    char szGuid[kUserGuidSize];
    GetPrivateProfileString(kMiscSection, "DefaultUserGuid", kNoDefaultGuid, szGuid, sizeof(szGuid), pszFile);
    CUserProfile* pDefault = FindByGuid(szGuid);
    if (pDefault)
        g_CurrentUser.CopyFrom(*pDefault);
    return m_nNumUsers;
}

void CUserList::EnsureCurrentUser()
{
    bool bChanged = false;
    char szName[kUserNameSize];
    if (m_nNumUsers == 0)
    {
        bool bGuest = false;
        if (!GetLoginName(szName))
        {
            GetText("ZIS_USER_GUEST", szName, sizeof(szName), nullptr);
            bGuest = true;
        }
        if (AddUserUnsaved(szName, true))
        {
            bChanged = true;
            // A guest has no name for the boards yet: the score-name box asks for one.
            if (bGuest)
                m_aUsers[0].ScoreName[0] = 0;
            g_CurrentUser.CopyFrom(m_aUsers[0]);
        }
    }
    // Also reached with a loaded list whose default GUID matched no entry, or when the add above
    // failed.
    if (!g_CurrentUser.HasName())
    {
        if (m_nNumUsers > 0)
        {
            // The first profile becomes current with its score name cleared, as the guest's is
            // above.
            m_aUsers[0].ScoreName[0] = 0;
            SetCurrent(m_aUsers[0]);
            bChanged = true;
        }
        else if (GetLoginName(szName))
            bChanged = AddUserUnsaved(szName, true);
        else
        {
            GetText("ZIS_USER_GUEST", szName, sizeof(szName), nullptr);
            if (AddUserUnsaved(szName, true))
            {
                // Only the working copy loses its score name here; the list entry gets it when the
                // copy is stored back.
                g_CurrentUser.ScoreName[0] = 0;
                bChanged = true;
            }
        }
    }
    // One write of the users file for whatever changed above.
    if (bChanged)
        SaveUsersFile();
}

void CUserList::SetCurrent(const CUserProfile& next)
{
    // The outgoing player's progress would be lost if g_CurrentUser were overwritten before being
    // stored back.
    StoreCurrentUser();
    g_CurrentUser.CopyFrom(next);
}

bool CUserList::MakeCurrent(const CUserProfile* pNext)
{
    if (!pNext)
        return false;
    SetCurrent(*pNext);
    SaveUsersFile();
    return true;
}

bool CUserList::StoreCurrentUser()
{
    // An empty GUID means there is no current player to store.
    if (!g_CurrentUser.Guid[0])
        return false;
    CUserProfile* pEntry = FindByGuid(g_CurrentUser.Guid);
    if (!pEntry)
        return false;
    pEntry->CopyFrom(g_CurrentUser);
    return true;
}

bool CUserList::SaveUsersFile()
{
    // A list that was never loaded (a start-up that failed early) must not replace the
    // stored profiles.
    if (!m_bLoaded)
        return false;
    // A null default makes WriteAll write the "None" text.
    return WriteAll(g_szSettingsFile, g_CurrentUser.Guid[0] ? g_CurrentUser.Guid : nullptr);
}
