// One player's profile: display, score and submission names, the GUID that names the
// player's files, a play counter and the flags of the tips, city signs and help boxes
// already seen. A plain record owned by the user list or by the current-player copy
// (g_CurrentUser). Main thread only.
#pragma once

#include <climits>

#include "platform/WinTypes.h"

// Buffer sizes of the texts, terminator included.
const int kUserNameSize = 26;
const int kUserScoreNameSize = 32;
const int kUserSubmitNameSize = 32;
const int kUserGuidSize = 80;
// Tip and city flags per profile.
const int kUserNumTips = 20;
const int kUserNumCities = 20;
// Size of the buffers of the per-player file names.
const int kProfilePathSize = PATH_MAX;

class CUserProfile
{
public:
    CUserProfile();
    ~CUserProfile();

    void Clear();
    void Term();

    // False for a null name. Names the profile (cut to fit each name) and gives it a new
    // plain GUID; false when no GUID could be made.
    bool Create(const char* pszName);

    // Writes or reads the profile's keys in section pszSection of the settings store.
    // False for a null section or file; Write also when a key could not be written (each
    // failure is logged). Read replaces a GUID of the wrong shape with a new one.
    bool WriteProfile(const char* pszSection, const char* pszFile) const;
    bool ReadProfile(const char* pszSection, const char* pszFile);

    void CopyFrom(const CUserProfile& other);

    // The save game's path and the base path of the player's own files. pszBuffer must
    // hold kProfilePathSize bytes. False for a null buffer, a profile without a valid GUID, or a
    // path that does not fit.
    bool GetSaveFileName(char* pszBuffer) const;
    bool GetFileBaseName(char* pszBuffer) const;

    // Clears every tip and city flag.
    void ResetTips();

    const char* GetName() const { return Name; }
    const char* GetGuid() const { return Guid; }
    bool HasName() const { return Name[0] != 0; }
    const char* GetScoreName() const { return ScoreName; }
    // Null is taken as "". Cut to kUserScoreNameSize - 1 bytes, never inside a character.
    void SetScoreName(const char* pszName);
    const char* GetSubmitName() const { return SubmitName; }
    // Null is taken as "". Cut to kUserSubmitNameSize - 1 bytes, never inside a character.
    void SetSubmitName(const char* pszName);
    bool IsCreateHelpDisplayed() const { return CreateHelpDisplayed != 0; }
    void SetCreateHelpDisplayed(bool bDisplayed) { CreateHelpDisplayed = bDisplayed ? 1 : 0; }
    bool GetDisableTips() const { return DisableTips != 0; }
    void SetDisableTips(bool bDisable) { DisableTips = bDisable ? 1 : 0; }
    // Ignores n outside 0..kUserNumTips - 1.
    void SetTipShown(int n);
    bool IsTipShown(int n) const;
    void SetCityShown(int n);
    bool IsCityShown(int n) const;

    char Name[kUserNameSize];
    char ScoreName[kUserScoreNameSize];
    char SubmitName[kUserSubmitNameSize];
    char Guid[kUserGuidSize];
    int32_t NumPlays;
    BYTE DisableTips;
    BYTE Tip[kUserNumTips];
    BYTE City[kUserNumCities];
    BYTE CreateHelpDisplayed;

private:
    CUserProfile(const CUserProfile&) = delete;
    CUserProfile& operator=(const CUserProfile&) = delete;
};

// The current player's working copy; written back into its list entry by
// CUserList::MakeCurrent, at the end of a game and at shutdown.
extern CUserProfile g_CurrentUser;
