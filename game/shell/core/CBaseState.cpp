// The base of every game state.
#include "game/shell/core/CBaseState.h"

#include <cstdio>
#include <cstring>

#include "framework/CZorGuiMgr.h"
#include "framework/CZorText.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "orv32/CAniMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CVirtPage.h"
#include "platform/WinKeys.h"
#include "rez/CRezDir.h"
#include "rez/CRezMgr.h"

// Starts false each run; s_startValues puts it back to false when the start values are restored.
bool g_bShowDebugInfo = false;
const char* const kFpsFont = "COMIC";

namespace
{
// Joins the state's name to each item name. Init, Term and the image-set rebuild and restore all
// pass the same name and separator, so they address the same set of names.
const char* const kSeparator = "_";
// The archive types a screen background may have, in the order they are tried.
const char* const kBackgroundTypes[] = {"PCX", "JPG", "PNG", "JP2", "ZIM"};
// One guard for every state: a display switch recreates the sets of two states in turn.
bool s_bRecreating = false;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_bShowDebugInfo), MakeStartValue(s_bRecreating)};
const CStartValues s_startValues(s_aStartValues);

// Null-safe: a state without a folder gets null for every subfolder, and each caller then skips
// that kind of resource.
CRezDir* SubDir(CRezDir* pDir, const char* pszName)
{
    return pDir ? pDir->GetDirFromPath(pszName) : nullptr;
}

bool IsShiftDown()
{
    // The whole keyboard map is read, then only Shift's bit is tested.
    BYTE abMap[KEYBOARD_MAP_BYTES];
    GetKeyboardMap(abMap);
    return IsKeyDownInMap(abMap, kVirtKeyShift);
}
} // namespace

bool IsKeyDownInMap(const BYTE* pMap, int nKeyCode)
{
    // For key 56 (Shift) this reads byte 56 >> 3 = 7 and mask 1 << (56 & 7) = 1. Codes outside
    // 0..KEYBOARD_MAP_BYTES*8-1 read as up instead of reading past the map.
    return nKeyCode >= 0 && nKeyCode < KEYBOARD_MAP_BYTES * 8 && (pMap[nKeyCode >> 3] & (1 << (nKeyCode & 7))) != 0;
}

CBaseState::CBaseState() : m_pRezDir(nullptr)
{
    // The constructor and Reset both leave an empty screen name, so GetScreenName never returns an
    // unterminated buffer.
    m_szScreenName[0] = 0;
}

CBaseState::~CBaseState() {}

const char* CBaseState::GetStateName() const
{
    return CStateMgr::GetStateName(GetID());
}

void CBaseState::Reset()
{
    m_pRezDir = nullptr;
    // The folder pointer and the screen name are dropped before the base is cleared, so a reused
    // state keeps nothing from its previous run.
    m_szScreenName[0] = 0;
    CZorGameState::Clear();
}

bool CBaseState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // Reset runs first so that a reused state starts clean. The base Init then stores the id and
    // values; GetFlags reads dwFlags back through GetParam3.
    Reset();
    CZorGameState::Init(nId, dwParam1, dwParam2, dwFlags);
    // The folder is the archive directory named after the state; it is null when the archive has
    // none.
    m_pRezDir = g_RezMgr.GetDirFromPath(GetStateName());
    // The global pictures that start-up only named come in before the screen's first frame.
    if (g_pOrv && g_pOrv->GetImageMgr() && CStateMgr::DrawsGlobalPictures(nId))
        g_pOrv->GetImageMgr()->LoadDeferred(kGlobalPrefix);
    // Every early exit still returns true: a flagged state, one without a folder, or one without
    // an engine runs with no resources of its own. The deferred global pictures above are loaded
    // even then.
    if ((dwFlags & kStateNoResources) || !m_pRezDir || !g_pOrv)
        return true;
    const char* pszPrefix = GetStateName();
    // IMAGES, SOUNDS and ANIS are each optional. A missing subfolder or a missing manager skips
    // only that kind of resource.
    if (CRezDir* pImages = SubDir(m_pRezDir, "IMAGES"))
        if (g_pOrv->GetImageMgr())
            g_pOrv->GetImageMgr()->LoadFromRezDir(pImages, pszPrefix, kSeparator);
    if (CRezDir* pSounds = SubDir(m_pRezDir, "SOUNDS"))
        if (g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->LoadFromRezDir(pSounds, pszPrefix, kSeparator);
    if (CRezDir* pAnis = SubDir(m_pRezDir, "ANIS"))
        if (g_pOrv->GetAniMgr())
            g_pOrv->GetAniMgr()->LoadFromRezDir(pAnis, pszPrefix, kSeparator);
    return true;
}

void CBaseState::Term()
{
    // Resources are deleted by the same prefix and separator Init loaded them with;
    // kStateKeepResources leaves them for later states. The base Term runs last, after
    // GetStateName and GetFlags have been read.
    if (IsEngineValid() && !(GetFlags() & kStateKeepResources))
    {
        const char* pszPrefix = GetStateName();
        if (g_pOrv->GetImageMgr())
            g_pOrv->GetImageMgr()->DeleteByPrefix(pszPrefix, kSeparator);
        if (g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->DeleteByPrefix(pszPrefix, kSeparator);
        if (g_pOrv->GetAniMgr())
            g_pOrv->GetAniMgr()->DeleteByPrefix(pszPrefix, kSeparator);
    }
    CZorGameState::Term();
}

bool CBaseState::Update()
{
    // The frame rate is drawn only while the debug flag is on and Shift is held; DrawFps's result
    // is ignored.
    if (g_bShowDebugInfo && IsShiftDown())
        DrawFps(nullptr);
    RunEngineFrame();
    return true;
}

bool CBaseState::OnMouseMove(WORD wFlags, int x, int y)
{
    CZorGuiMgr* pGui = GetGuiMgr();
    if (pGui)
        pGui->OnMouseMove(wFlags, x, y);
    // The result says whether a controls manager existed, not whether any control used the event.
    return pGui != nullptr;
}

bool CBaseState::OnLButtonDown(WORD wFlags, int x, int y)
{
    CZorGuiMgr* pGui = GetGuiMgr();
    if (pGui)
        pGui->OnLButtonDown(wFlags, x, y);
    return pGui != nullptr;
}

bool CBaseState::OnLButtonUp(WORD wFlags, int x, int y)
{
    CZorGuiMgr* pGui = GetGuiMgr();
    if (pGui)
        pGui->OnLButtonUp(wFlags, x, y);
    return pGui != nullptr;
}

bool CBaseState::RunEngineFrame()
{
    // True without an engine so that callers keep going, false while the engine is not ready. One
    // logic step runs before both draw passes, and a negative flip result counts as a failure.
    if (!IsEngineValid())
        return true;
    if (!g_pOrv->IsReady())
        return false;
    g_pOrv->DoLogics(1);
    g_pOrv->DrawFixed();
    g_pOrv->DrawDynamics();
    return g_pOrv->Flip() >= 0;
}

bool CBaseState::DrawFps(const char* pszExtra)
{
    if (!IsEngineValid())
        return false;
    CVirtPage* pPage = g_pOrv->GetPageMgr()->GetVirtPage1();
    if (!pPage || !pPage->GetSurface())
        return false;
    char szText[300];
    // The trailing spaces pad the text. Without a game manager the count shown is 0.
    snprintf(szText, sizeof(szText), "Fps = %i%s      ", (g_pGameMgr ? g_pGameMgr->GetFps() : 0), pszExtra ? pszExtra : "");
    int nBottomEdge = pPage->GetHeight();
    // Shadow pass, one pixel right and down of the white text. On a 1024x768 page this box is x
    // 21..1005, y 747..767, and the white pass below uses 20..1004, 746..766.
    int nLeft = 21, nTop = nBottomEdge - 22 + 1, nRight = pPage->GetWidth() - 20 + 1, nBottom = nTop + 20;
    g_ZorText.DrawToSurface(pPage->GetSurface(), szText, nLeft, nTop, nRight, nBottom, kFpsFont, 0, kFpsSize,
                            0x000000, 255, 0, 0, 0, 0, 0, 0, 0);
    nLeft = 20, nTop = nBottomEdge - 22, nRight = pPage->GetWidth() - 20, nBottom = nTop + 20;
    g_ZorText.DrawToSurface(pPage->GetSurface(), szText, nLeft, nTop, nRight, nBottom, kFpsFont, 0, kFpsSize,
                            0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0);
    return true;
}

bool CBaseState::LoadScreenBackground(const char* pszName, int nPage, bool bPresent)
{
    // Needs the state's folder, a name and a live engine; otherwise nothing is loaded and the
    // screen name is left unchanged.
    if (!m_pRezDir || !pszName || !IsEngineValid())
        return false;
    char szPath[300];
    snprintf(szPath, sizeof(szPath), "SCREENS\\%s", pszName);
    CRezItm* pItem = nullptr;
    // The types are tried in kBackgroundTypes order and the first match wins, so a PCX is used
    // over a JPG of the same name.
    for (const char* pszType : kBackgroundTypes)
    {
        pItem = m_pRezDir->GetItemFromPathAndType(szPath, CRezMgr::StringToType(pszType));
        if (pItem)
            break;
    }
    if (!pItem)
        return false;
    CPageMgr* pPages = g_pOrv->GetPageMgr();
    // Any nPage other than 2 goes to page 1. A decode failure returns before the flip and before
    // the name is stored.
    if (!pPages->LoadPageFromRezItem(pItem, nPage == 2 ? 2 : 1))
        return false;
    if (bPresent)
        pPages->Flip();
    // The name is kept only after a successful decode. Longer names are cut to kScreenNameSize - 1
    // = 127 characters and are always terminated.
    strncpy(m_szScreenName, pszName, kScreenNameSize - 1);
    m_szScreenName[kScreenNameSize - 1] = 0;
    return true;
}

void CBaseState::ShowScreenBackground(const char* pszName)
{
    // The load's result is ignored: with a live engine, page 1 is restored from whatever page 2
    // holds, even when the picture was not found.
    LoadScreenBackground(pszName, 2, false);
    if (IsEngineValid())
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
}

void CBaseState::PresentBackPage(bool bNoPresent)
{
    if (!bNoPresent && IsEngineValid())
        g_pOrv->GetPageMgr()->Flip();
}

// While any state is rebuilding, a further call returns true at once without rebuilding, so the
// two states that a display switch handles in turn never rebuild at the same time.
bool CBaseState::RecreateImageSets()
{
    if (s_bRecreating)
        return true;
    // A state with nothing to rebuild (flagged, no folder, no IMAGES, or no engine) reports
    // success.
    if ((GetFlags() & kStateNoResources) || !m_pRezDir)
        return true;
    CRezDir* pImages = SubDir(m_pRezDir, "IMAGES");
    if (!pImages || !IsEngineValid())
        return true;
    // The guard is set around the single call and cleared whatever the result, so a failed rebuild
    // does not block later ones.
    s_bRecreating = true;
    // The image manager answers -1 for a failure, else the number of sets it rebuilt.
    bool bOk = g_pOrv->GetImageMgr()->RecreateFromRezDir(pImages, GetStateName(), kSeparator) >= 0;
    s_bRecreating = false;
    return bOk;
}

bool CBaseState::RestoreImageSets()
{
    // Always true; without IMAGES or a live engine nothing is restored.
    CRezDir* pImages = SubDir(m_pRezDir, "IMAGES");
    if (pImages && IsEngineValid())
        g_pOrv->GetImageMgr()->RestoreFromRezDir(pImages, GetStateName(), kSeparator);
    return true;
}

bool CBaseState::Redraw(bool)
{
    // The base draws nothing and ignores bNoPresent; states with a screen of their own replace it.
    return true;
}
