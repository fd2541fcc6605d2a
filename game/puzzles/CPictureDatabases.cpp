#include "game/puzzles/CPictureDatabases.h"

#include "game/shell/util/GameUtil.h"

CPictureMgr g_PictureDb;
CPictureMgr g_UserPictureDb;
char g_szUserPictureDbPath[kShellPathSize];
CPictureDatabases g_PictureDatabases;

void CPictureDatabases::InitMain()
{
    g_PictureDb.Init();
}

int CPictureDatabases::ReadMain(const char* pszPath)
{
    return g_PictureDb.ReadFile(pszPath);
}

void CPictureDatabases::SaveAndTerm(const char* pszMainPath)
{
    // Each is written over its existing file only; a failure is logged and shutdown goes on.
    if (g_PictureDb.IsLoaded() && !g_PictureDb.SaveToFile(pszMainPath, false))
        LogPrintf("The picture database could not be saved\n");
    g_PictureDb.Term();
    if (g_szUserPictureDbPath[0] && g_UserPictureDb.IsLoaded() &&
        !g_UserPictureDb.SaveToFile(g_szUserPictureDbPath, false))
        LogPrintf("The player's picture database could not be saved\n");
    g_UserPictureDb.Term();
}

int CPictureDatabases::GetNumPictures() const
{
    return g_PictureDb.GetNumPictures();
}

int CPictureDatabases::GetNumUsedPictures() const
{
    return g_PictureDb.GetNumUsedPictures();
}

int CPictureDatabases::GetMaxId() const
{
    return g_PictureDb.GetMaxId();
}
