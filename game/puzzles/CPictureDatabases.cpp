/*
 * Defines the main and player picture databases, the player database's file path and the shell's
 * CPictureDatabases object. Every CPictureDatabases method except SaveAndTerm works only on
 * g_PictureMgr. g_CustomPictureMgr is opened by OpenCustomPictureDb and saved at shutdown only
 * while g_szCustomPictureDbPath is non-empty. That path is run-wide state that CStartValues puts
 * back.
 */
#include "game/puzzles/CPictureDatabases.h"

#include "game/shell/core/CStartValues.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/util/GameUtil.h"

#include <cstdio>

CPictureMgr g_PictureMgr;
CPictureMgr g_CustomPictureMgr;
char g_szCustomPictureDbPath[kShellPathSize];
CPictureDatabases g_PictureDatabases;

namespace
{
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_szCustomPictureDbPath)};
const CStartValues s_startValues(s_aStartValues);
} // namespace

bool OpenCustomPictureDb(bool bEmptyWhenUnread)
{
    char szBase[kProfilePathSize];
    // The path fails when the profile gives no base name, an empty one, or one whose "<base>.dat"
    // does not fit. snprintf returns the length it wanted, so a result equal to or above the
    // buffer size means the path was cut.
    if (!g_CurrentUser.GetFileBaseName(szBase) || !szBase[0] ||
        snprintf(g_szCustomPictureDbPath, sizeof(g_szCustomPictureDbPath), "%s.dat", szBase) >=
            (int)sizeof(g_szCustomPictureDbPath))
    {
        // Clearing the path makes SaveAndTerm skip the player database.
        g_szCustomPictureDbPath[0] = 0;
        return false;
    }
    // Term empties and unloads the database before the load, so a failed load does not leave the
    // previous contents marked as loaded.
    g_CustomPictureMgr.Term();
    bool bLoaded = g_CustomPictureMgr.LoadFromFile(g_szCustomPictureDbPath);
    if (!bLoaded && bEmptyWhenUnread)
        bLoaded = g_CustomPictureMgr.Init();
    // The purge runs whatever the load gave, before the result is returned.
    g_CustomPictureMgr.DeleteInvalidPictures();
    return bLoaded;
}

void CPictureDatabases::InitMain()
{
    g_PictureMgr.Init();
}

int CPictureDatabases::ReadMain(const char* pszPath)
{
    return g_PictureMgr.ReadFile(pszPath);
}

void CPictureDatabases::SaveAndTerm(const char* pszMainPath)
{
    // Each is written over its existing file only; a failure is logged and shutdown goes on.
    if (g_PictureMgr.IsLoaded() && !g_PictureMgr.SaveToFile(pszMainPath, false))
        LogPrintf("The picture database could not be saved\n");
    if (g_szCustomPictureDbPath[0] && g_CustomPictureMgr.IsLoaded() &&
        !g_CustomPictureMgr.SaveToFile(g_szCustomPictureDbPath, false))
        LogPrintf("The player's picture database could not be saved\n");
    // Both databases are emptied only after both saves have been tried.
    Term();
}

void CPictureDatabases::Term()
{
    g_PictureMgr.Term();
    g_CustomPictureMgr.Term();
}

// The counts and the maximum id come from the main database only.
int CPictureDatabases::GetNumPictures() const
{
    return g_PictureMgr.GetNumPictures();
}

int CPictureDatabases::GetNumUsedPictures() const
{
    return g_PictureMgr.GetNumUsedPictures();
}

int CPictureDatabases::GetMaxId() const
{
    return g_PictureMgr.GetMaxId();
}
