// The state table and the factory.
#include "game/shell/CStateMgr.h"

#include "game/shell/CLoadingState.h"
#include "game/shell/CLogo2State.h"
#include "game/shell/CLogoState.h"
#include "game/shell/CMessageBoxState.h"
#include "game/shell/CTitleState.h"
#include "game/shell/CUserListState.h"
#include "game/shell/CUserNameState.h"

namespace
{
struct StateName
{
    int nId;
    const char* pszName;
};

const StateName kStateNames[] = {
    {STATE_LOGO, "LOGO"},           {STATE_LOGO2, "LOGO2"},
    {STATE_TITLE, "TITLE"},         {STATE_PLAY, "PLAY"},
    {STATE_MESSAGEBOX, "MESSAGEBOX"}, {STATE_MENU, "MENU"},
    {STATE_OPTIONS, "OPTIONS"},     {STATE_SCORENAME, "SCORENAME"},
    {STATE_SCORES, "SCORES"},       {STATE_EMAILCAPTURE, "EMAILCAPTURE"},
    {STATE_NETCHECK, "NETCHECK"},   {STATE_NONET, "NONET"},
    {STATE_SELECT, "SELECT"},       {STATE_LOADING, "LOADING"},
    {STATE_NOCOMM, "NOCOMM"},       {STATE_CREATE, "CREATE"},
    {STATE_GAMEPLAY, "GAMEPLAY"},   {STATE_DOWNLOAD, "DOWNLOAD"},
    {STATE_QUIT, "QUIT"},           {STATE_MODE, "MODE"},
    {STATE_POPUPTIP, "POPUPTIP"},   {STATE_USERNAME, "USERNAME"},
    {STATE_USERLIST, "USERLIST"},   {STATE_UPGRADE, "UPGRADE"},
    {STATE_SUBMITPUZZLE, "SUBMITPUZZLE"},
};
} // namespace

namespace
{
CZorGameState* (*g_pfnFactoryHook)(int) = nullptr;
} // namespace

void CStateMgr::SetFactoryHook(CZorGameState* (*pfnHook)(int nId))
{
    g_pfnFactoryHook = pfnHook;
}

CZorGameState* CStateMgr::CreateState(int nId)
{
    if (g_pfnFactoryHook)
        if (CZorGameState* pState = g_pfnFactoryHook(nId))
            return pState;
    return MakeState(nId);
}

const char* CStateMgr::GetStateName(int nId)
{
    for (const StateName& entry : kStateNames)
        if (entry.nId == nId)
            return entry.pszName;
    return "Unknown";
}

CZorGameState* CStateMgr::MakeState(int nId)
{
    switch (nId)
    {
    case STATE_LOGO:
        return new CLogoState;
    case STATE_LOGO2:
        return new CLogo2State;
    case STATE_TITLE:
        return new CTitleState;
    case STATE_LOADING:
        return new CLoadingState;
    case STATE_MESSAGEBOX:
        return new CMessageBoxState;
    case STATE_USERNAME:
        return new CUserNameState;
    case STATE_USERLIST:
        return new CUserListState;
    default:
        // The screens and boxes of the other numbers come with their own classes.
        return nullptr;
    }
}
