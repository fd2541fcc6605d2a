// The state table and the factory.
#include "game/shell/CStateMgr.h"

#include "game/shell/CDownloadState.h"
#include "game/shell/CGameplayState.h"
#include "game/shell/CEmailCaptureState.h"
#include "game/shell/CLoadingState.h"
#include "game/shell/CLogo2State.h"
#include "game/shell/CLogoState.h"
#include "game/shell/CMenuState.h"
#include "game/shell/CMessageBoxState.h"
#include "game/shell/CModeState.h"
#include "game/shell/CQuitState.h"
#include "game/shell/COptionsState.h"
#include "game/shell/CPopupTipState.h"
#include "game/shell/CScoreNameState.h"
#include "game/shell/CScoresState.h"
#include "game/shell/CNetCheckState.h"
#include "game/shell/CNoCommState.h"
#include "game/shell/CNoNetState.h"
#include "game/shell/CTitleState.h"
#include "game/shell/CUserListState.h"
#include "game/shell/CUserNameState.h"

namespace
{
// Pairs a state id with the name GetStateName reports for it.
struct StateName
{
    int nId;
    const char* pszName;
};

// This table names more ids than MakeState builds: PLAY, SELECT, CREATE, UPGRADE and SUBMITPUZZLE
// have no case there. A name here therefore doesn't mean the built-in factory can make that state.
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
// Set through SetFactoryHook, and null means only MakeState is used.
CZorGameState* (*g_pfnFactoryHook)(int) = nullptr;
} // namespace

// Passing nullptr removes the hook, and each call replaces the one before.
void CStateMgr::SetFactoryHook(CZorGameState* (*pfnHook)(int nId))
{
    g_pfnFactoryHook = pfnHook;
}

// The hook gets the first say. A non-null result from it wins, and a null result falls back to
// MakeState, so a hook can replace some states and leave the rest. For example, with a hook that
// returns a state only for STATE_TITLE, CreateState(STATE_MENU) still gives a new CMenuState.
CZorGameState* CStateMgr::CreateState(int nId)
{
    if (g_pfnFactoryHook)
        if (CZorGameState* pState = g_pfnFactoryHook(nId))
            return pState;
    return MakeState(nId);
}

// A linear search of kStateNames. Any id not in it, negative or unused numbers included, gives the
// literal "Unknown", and the returned pointer is never to be freed.
const char* CStateMgr::GetStateName(int nId)
{
    for (const StateName& entry : kStateNames)
        if (entry.nId == nId)
            return entry.pszName;
    return "Unknown";
}

// Each call allocates a fresh object with new, and the caller receives the only pointer to it. Ids
// without a case return nullptr.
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
    case STATE_MODE:
        return new CModeState;
    case STATE_MENU:
        return new CMenuState;
    case STATE_QUIT:
        return new CQuitState;
    case STATE_DOWNLOAD:
        return new CDownloadState;
    case STATE_OPTIONS:
        return new COptionsState;
    case STATE_GAMEPLAY:
        return new CGameplayState;
    case STATE_POPUPTIP:
        return new CPopupTipState;
    case STATE_SCORENAME:
        return new CScoreNameState;
    case STATE_SCORES:
        return new CScoresState;
    case STATE_EMAILCAPTURE:
        return new CEmailCaptureState;
    case STATE_NETCHECK:
        return new CNetCheckState;
    case STATE_NONET:
        return new CNoNetState;
    case STATE_NOCOMM:
        return new CNoCommState;
    case STATE_USERNAME:
        return new CUserNameState;
    case STATE_USERLIST:
        return new CUserListState;
    default:
        // The screens and boxes of the other numbers come with their own classes.
        return nullptr;
    }
}
