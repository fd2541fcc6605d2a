#include "game/puzzles/CPictureDatabases.h"

#include "game/shell/util/GameUtil.h"

CPictureMgr g_PictureMgr;
CPictureMgr g_CustomPictureMgr;
char g_szCustomPictureDbPath[kShellPathSize];
CPictureDatabases g_PictureDatabases;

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
    Term();
}

void CPictureDatabases::Term()
{
    g_PictureMgr.Term();
    g_CustomPictureMgr.Term();
}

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
