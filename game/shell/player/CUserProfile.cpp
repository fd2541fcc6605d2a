// One player's profile and its section of the users file.
#include "game/shell/player/CUserProfile.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinProfile.h"

namespace
{
// The game's joined title, the first part of every per-player file name.
const char kFileTitle[] = "Quorvel";

// Any nonzero stored number counts as set and a missing key as clear, so a stored 2 reads back as
// 1.
bool ReadFlag(const char* pszSection, const char* pszKey, const char* pszFile)
{
    return GetPrivateProfileInt(pszSection, pszKey, 0, pszFile) != 0;
}
} // namespace


CUserProfile::CUserProfile()
{
    Clear();
}

CUserProfile::~CUserProfile()
{
    Term();
}

void CUserProfile::Clear()
{
    Name[0] = 0;
    ScoreName[0] = 0;
    SubmitName[0] = 0;
    Guid[0] = 0;
    NumPlays = 0;
    DisableTips = 0;
    memset(Tip, 0, sizeof(Tip));
    memset(City, 0, sizeof(City));
    CreateHelpDisplayed = 0;
}

void CUserProfile::Term()
{
    Clear();
}

bool CUserProfile::Create(const char* pszName)
{
    if (!pszName)
        return false;
    // Clears first so a new profile starts with zero plays and every flag clear.
    Clear();
    // Each name is cut to its own buffer: Name keeps up to 25 bytes, the score and submission
    // names up to 31, so a 28-byte name is cut only in Name.
    CopyTextCut(Name, sizeof(Name), pszName, -1);
    CopyTextCut(ScoreName, sizeof(ScoreName), pszName, -1);
    CopyTextCut(SubmitName, sizeof(SubmitName), pszName, -1);
    // The names are already set if this fails; CUserList clears the slot in that case.
    return MakeGuidString(Guid, true);
}

bool CUserProfile::WriteProfile(const char* pszSection, const char* pszFile) const
{
    if (!pszSection || !pszFile)
        return false;
    // Every key is attempted even after a failure, so one bad write loses one value.
    bool bOk = WriteProfileText(pszSection, "Name", Name, pszFile);
    bOk &= WriteProfileText(pszSection, "ScoreName", ScoreName, pszFile);
    bOk &= WriteProfileText(pszSection, "SubmitName", SubmitName, pszFile);
    bOk &= WriteProfileText(pszSection, "Guid", Guid, pszFile);
    bOk &= WritePrivateProfileInt(pszSection, "NumPlays", NumPlays, pszFile);
    bOk &= WritePrivateProfileInt(pszSection, "DisableTips", DisableTips, pszFile);
    bOk &= WritePrivateProfileInt(pszSection, "CreateHelpDisplayed", CreateHelpDisplayed, pszFile);
    char szKey[16];
    // Keys Tip0 to Tip19, then City0 to City19, matching the names ReadProfile looks up.
    for (int i = 0; i < kUserNumTips; ++i)
    {
        snprintf(szKey, sizeof(szKey), "Tip%i", i);
        bOk &= WritePrivateProfileInt(pszSection, szKey, Tip[i], pszFile);
    }
    for (int i = 0; i < kUserNumCities; ++i)
    {
        snprintf(szKey, sizeof(szKey), "City%i", i);
        bOk &= WritePrivateProfileInt(pszSection, szKey, City[i], pszFile);
    }
    return bOk;
}

bool CUserProfile::ReadProfile(const char* pszSection, const char* pszFile)
{
    if (!pszSection || !pszFile)
        return false;
    // Missing keys read as empty texts and zero, so an absent section gives a profile with no
    // names.
    GetPrivateProfileString(pszSection, "Name", "", Name, sizeof(Name), pszFile);
    GetPrivateProfileString(pszSection, "ScoreName", "", ScoreName, sizeof(ScoreName), pszFile);
    GetPrivateProfileString(pszSection, "SubmitName", "", SubmitName, sizeof(SubmitName), pszFile);
    GetPrivateProfileString(pszSection, "Guid", "", Guid, sizeof(Guid), pszFile);
    NumPlays = GetPrivateProfileInt(pszSection, "NumPlays", 0, pszFile);
    // Flags are read through ReadFlag, so each byte holds only 0 or 1.
    DisableTips = ReadFlag(pszSection, "DisableTips", pszFile);
    CreateHelpDisplayed = ReadFlag(pszSection, "CreateHelpDisplayed", pszFile);
    char szKey[16];
    for (int i = 0; i < kUserNumTips; ++i)
    {
        snprintf(szKey, sizeof(szKey), "Tip%i", i);
        Tip[i] = ReadFlag(pszSection, szKey, pszFile);
    }
    for (int i = 0; i < kUserNumCities; ++i)
    {
        snprintf(szKey, sizeof(szKey), "City%i", i);
        City[i] = ReadFlag(pszSection, szKey, pszFile);
    }
    // The GUID names the player's files: a damaged or edited one must not reach a path.
    if (!IsValidGuidString(Guid))
    {
        LogPrintf("Profile %s had an invalid GUID; it gets a new one\n", pszSection);
        // When no new GUID can be made the GUID is left empty, and the file-name functions check
        // the GUID before building a path.
        if (!MakeGuidString(Guid, true))
            Guid[0] = 0;
    }
    // True for any non-null section and file, even when the GUID was replaced or emptied.
    return true;
}

void CUserProfile::CopyFrom(const CUserProfile& other)
{
    // Copying a profile onto itself is skipped, since memcpy must not be given the same source and
    // target.
    if (&other == this)
        return;
    // Whole buffers are copied, bytes past each terminator included.
    memcpy(Name, other.Name, sizeof(Name));
    memcpy(ScoreName, other.ScoreName, sizeof(ScoreName));
    memcpy(SubmitName, other.SubmitName, sizeof(SubmitName));
    memcpy(Guid, other.Guid, sizeof(Guid));
    NumPlays = other.NumPlays;
    DisableTips = other.DisableTips;
    memcpy(Tip, other.Tip, sizeof(Tip));
    memcpy(City, other.City, sizeof(City));
    CreateHelpDisplayed = other.CreateHelpDisplayed;
}

namespace
{
bool FormatProfilePath(char* pszBuffer, const char* pszGuid, const char* pszExtension)
{
    if (!pszBuffer)
        return false;
    // Emptied first, so every failure leaves the caller an empty string.
    pszBuffer[0] = 0;
    if (!IsValidGuidString(pszGuid))
        return false;
    // The path is the data folder, the title, an underscore, the GUID and the extension, joined as
    // they stand.
    int nLen = snprintf(pszBuffer, kProfilePathSize, "%s%s_%s%s", g_szDataFolder, kFileTitle, pszGuid, pszExtension);
    // snprintf returns the length it needed, so a value at or over the buffer size means the path
    // was cut; an empty result is given instead of a cut path.
    if (nLen < 0 || nLen >= kProfilePathSize)
    {
        pszBuffer[0] = 0;
        return false;
    }
    return true;
}
} // namespace

bool CUserProfile::GetSaveFileName(char* pszBuffer) const
{
    return FormatProfilePath(pszBuffer, Guid, ".sav");
}

bool CUserProfile::GetFileBaseName(char* pszBuffer) const
{
    // No extension: the base to which each per-player file adds its own ending.
    return FormatProfilePath(pszBuffer, Guid, "");
}

// DisableTips and CreateHelpDisplayed keep their values.
void CUserProfile::ResetTips()
{
    memset(Tip, 0, sizeof(Tip));
    memset(City, 0, sizeof(City));
}

void CUserProfile::SetScoreName(const char* pszName)
{
    CopyTextCut(ScoreName, sizeof(ScoreName), pszName ? pszName : "", -1);
}

void CUserProfile::SetSubmitName(const char* pszName)
{
    CopyTextCut(SubmitName, sizeof(SubmitName), pszName ? pszName : "", -1);
}

void CUserProfile::SetTipShown(int n)
{
    // Indexes outside 0..kUserNumTips - 1 are ignored, so no write lands outside Tip.
    if (n >= 0 && n < kUserNumTips)
        Tip[n] = 1;
}

bool CUserProfile::IsTipShown(int n) const
{
    // The range is checked before the read, and && stops at the first false, so an out-of-range n
    // returns false without touching Tip.
    return n >= 0 && n < kUserNumTips && Tip[n] != 0;
}

void CUserProfile::SetCityShown(int n)
{
    // Same range rule as for tips, over the kUserNumCities city flags.
    if (n >= 0 && n < kUserNumCities)
        City[n] = 1;
}

bool CUserProfile::IsCityShown(int n) const
{
    return n >= 0 && n < kUserNumCities && City[n] != 0;
}
