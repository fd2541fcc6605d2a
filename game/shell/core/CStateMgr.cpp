// The state table and the factory.
#include "game/shell/core/CStateMgr.h"

#include "game/shell/boxes/CEmailCaptureState.h"
#include "game/shell/boxes/CGameplayState.h"
#include "game/shell/boxes/CMenuState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/boxes/CNetCheckState.h"
#include "game/shell/boxes/CNoCommState.h"
#include "game/shell/boxes/CNoNetState.h"
#include "game/shell/boxes/COptionsState.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/boxes/CQuitState.h"
#include "game/shell/boxes/CScoreNameState.h"
#include "game/shell/boxes/CUserListState.h"
#include "game/shell/boxes/CUserNameState.h"
#include "game/shell/screens/CLoadingState.h"
#include "game/shell/screens/CLogo2State.h"
#include "game/shell/screens/CLogoState.h"
#include "game/shell/screens/CScoresState.h"
#include "game/shell/screens/CTitleState.h"

namespace
{
struct StateName
{
    int nId;
    const char* pszName;
};

// Besides naming states for GetStateName, this table decides which numbers RegisterStateCreator
// accepts.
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
// When set, CreateState asks this first; a null answer from it falls back to MakeState.
CZorGameState* (*g_pfnFactoryHook)(int) = nullptr;

// Registered creators by state number; every table number is at most the last one.
const int kLastStateId = STATE_SUBMITPUZZLE;
// Indexed by state number and zero-filled as a namespace-scope array, so a number nothing
// registered has a null creator.
STATECREATEPROC s_apfnCreators[kLastStateId + 1];

bool IsTableState(int nId)
{
    for (const StateName& entry : kStateNames)
        if (entry.nId == nId)
            return true;
    return false;
}
} // namespace

bool CStateMgr::RegisterStateCreator(int nId, STATECREATEPROC pfnCreate)
{
    // Numbers outside the name table or above kLastStateId are refused; registering null for a
    // number clears it, so MakeState falls back to its switch.
    if (!IsTableState(nId) || nId > kLastStateId)
        return false;
    s_apfnCreators[nId] = pfnCreate;
    return true;
}

void CStateMgr::SetFactoryHook(CZorGameState* (*pfnHook)(int nId))
{
    g_pfnFactoryHook = pfnHook;
}

CZorGameState* CStateMgr::CreateState(int nId)
{
    // A hook's answer wins even over registered creators.
    if (g_pfnFactoryHook)
        if (CZorGameState* pState = g_pfnFactoryHook(nId))
            return pState;
    return MakeState(nId);
}

bool CStateMgr::ChangeState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3)
{
    const bool bChanged = CZorGameStateMgr::ChangeState(nId, dwParam1, dwParam2, dwParam3);
    // A refused change leaves what the last one built as it was.
    if (bChanged)
    {
        m_nBuiltId = nId;
        m_bUntouched = true;
    }
    return bChanged;
}

// True only while the last built state is untouched and is either current or directly under a
// pushed box. Example: play built, then the menu pushed over it: the pushed state's id is play, so
// a play request answers true and nothing is built.
bool CStateMgr::RepeatsUntouchedChange(int nId) const
{
    if (!m_bUntouched || nId != m_nBuiltId)
        return false;
    // A box pushed over the built state leaves it untouched; once the state is gone, a
    // request for its number builds it anew.
    const CZorGameState* pUnder = GetPushedState();
    return GetCurrentStateId() == nId || (pUnder && pUnder->GetID() == nId);
}

bool CStateMgr::ChangeStateOnRequest(int nId)
{
    // A repeat is answered false with no change made.
    if (RepeatsUntouchedChange(nId))
        return false;
    return ChangeState(nId, 0, 0, 0);
}

const char* CStateMgr::GetStateName(int nId)
{
    for (const StateName& entry : kStateNames)
        if (entry.nId == nId)
            return entry.pszName;
    // Numbers outside the table are named Unknown.
    return "Unknown";
}

bool CStateMgr::DrawsGlobalPictures(int nId)
{
    // Only the play state draws the global pictures.
    return nId == STATE_PLAY;
}

CZorGameState* CStateMgr::MakeState(int nId)
{
    // A registered creator wins over the built-in switch; the bounds keep negative or too large
    // numbers off the array.
    if (nId >= 0 && nId <= kLastStateId && s_apfnCreators[nId])
        return s_apfnCreators[nId]();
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
    // Numbers with no case here, such as STATE_PLAY, STATE_SELECT or STATE_DOWNLOAD, give null
    // unless a creator was registered for them.
    default:
        // The other numbers' screens and boxes come from the layers that register them.
        return nullptr;
    }
}
