// The installation's player profiles (at most five, in order of creation) and their
// users file in the settings store. The global g_UserList lives for the whole process;
// the game manager loads it at start-up and saves it at shutdown, and it is also saved
// whenever a profile is added or removed or another one becomes current. Main thread.
#pragma once

#include "game/shell/player/CUserProfile.h"

// Most profiles one installation holds.
const int kMaxUsers = 5;

class CUserList
{
public:
    CUserList();
    ~CUserList();

    void Clear();
    void Term();
    bool Init();

    int GetNumUsers() const { return m_nNumUsers; }
    bool IsFull() const { return m_nNumUsers >= kMaxUsers; }

    // Null for an index outside 0..count - 1.
    CUserProfile* GetUser(int nIndex);
    // Case ignored; null for a null name or when none matches.
    CUserProfile* FindByName(const char* pszName);
    bool HasUserNamed(const char* pszName);
    // Exact match; null for a null text or when none matches.
    CUserProfile* FindByGuid(const char* pszGuid);

    // Creates a profile in the next slot, optionally as the current one. False for a null
    // or empty name, a full list, or when the profile could not be created.
    bool AddUser(const char* pszName, bool bMakeCurrent);
    // Removes the profile and moves the later ones down. False for a null text, an empty
    // list or an unknown GUID. g_CurrentUser is not touched.
    bool RemoveByGuid(const char* pszGuid);

    // Writes the list (count, default GUID or "None", five sections) in one batch of the
    // settings store. Returns the count; 0 and nothing written for a null file.
    int Save(const char* pszFile, const char* pszDefaultGuid);
    // Reads at most kMaxUsers sections, then makes the profile of the stored default GUID
    // current (g_CurrentUser empty when none matches). Returns the count; 0 for a null
    // file.
    int Load(const char* pszFile);

    // Makes sure a current profile exists, creating one from the login name (or the
    // guest text) on an empty list.
    void EnsureCurrentUser();

    // Copies g_CurrentUser back into its entry (found by GUID), then makes pNext (an
    // entry of this list or any profile) current, then saves the list to the users file.
    // Every change of the current player goes through here. False for a null profile.
    bool MakeCurrent(const CUserProfile* pNext);
    // Copies g_CurrentUser back into its list entry; false when no entry has its GUID.
    bool StoreCurrentUser();
    // Saves the list to the game's users file with the current GUID as default. Does
    // nothing (false) until the list has been loaded; false when a write failed.
    bool SaveUsersFile();

private:
    CUserList(const CUserList&) = delete;
    CUserList& operator=(const CUserList&) = delete;

    // AddUser without the write of the users file.
    bool AddUserUnsaved(const char* pszName, bool bMakeCurrent);
    // Copies g_CurrentUser back into its entry, then next into g_CurrentUser.
    void SetCurrent(const CUserProfile& next);
    // Writes every key of the list; false when any write failed (each is logged).
    bool WriteAll(const char* pszFile, const char* pszDefaultGuid);

    CUserProfile m_aUsers[kMaxUsers];
    int m_nNumUsers;
    // Set by Load; the change-driven writes of the users file wait for it.
    bool m_bLoaded;
};

extern CUserList g_UserList;
